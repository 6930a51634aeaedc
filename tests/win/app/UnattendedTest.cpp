// The main window left alone for a long time: the one change of "/c", the tray icon that
// must always be there, failures that repeat, and a creation that fails.
#include <windowsx.h>

#include "MainFormFixture.h"
#include "app/MainFormIds.h"
#include "engine/choosing/ChangeSchedule.h"
#include "storage/FileIO.h"
#include "storage/IniFile.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

namespace tapistro::testing {
namespace {

const char* const kPicturePng = "pngsuite/png/basn2c08.png";

// Runs the window's messages for a while, timers included.
void PumpFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    MSG message{};
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// The shell's tray as a fake that refuses the first `refusals` adds, as at logon before
// the task bar exists.
struct TFakeTray {
    int refusals = 0;
    std::vector<DWORD> calls;
    bool shown = false;

    TTrayIcon::TNotify Notify()
    {
        return [this](DWORD message, NOTIFYICONDATAW&) {
            calls.push_back(message);
            if (message == NIM_ADD || message == NIM_MODIFY) {
                if (!shown && refusals > 0) {
                    if (message == NIM_MODIFY) --refusals;
                    return FALSE;
                }
                shown = true;
            }
            if (message == NIM_DELETE) shown = false;
            return TRUE;
        };
    }
};

TEST_F(MainFormTest, ChangeAtStartHappensOnceAndPassesOverADamagedPicture)
{
    const std::u16string damaged = root + u"\\damaged.png";
    WriteFileBytes(damaged, "\x89PNG\r\n\x1a\n not really");
    WriteSettings({u"CurrentID=1"}, {TestPicture(kPicturePng), damaged, TestPicture("bmpsuite/g/rgb24.bmp")});
    CreateForm([](TMainFormSetup& setup) { setup.changeAtStart = true; });
    EXPECT_EQ(ReadSetting(u"Main", u"CurrentID"), u"1") << "the change waits for the message loop";
    PumpMessages();
    WaitForBackgroundWork();
    EXPECT_EQ(ReadSetting(u"Main", u"CurrentID"), u"3");
    EXPECT_EQ(ListView_GetNextItem(form->FileList(), -1, LVNI_SELECTED), 2);

    // Activations from anywhere (the task bar, a closed box, the tray) change nothing.
    for (int activation = 0; activation < 3; ++activation) {
        SendMessageW(form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
        SendMessageW(form->Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
        PumpMessages();
    }
    EXPECT_EQ(ReadSetting(u"Main", u"CurrentID"), u"3");
    EXPECT_TRUE(errors.empty());
}

// A change overdue at start makes the timer tick every second while the first list is
// being built, and "/c" comes with the list: the start makes one change, not the timer's
// and then another for "/c".
TEST_F(MainFormTest, AnOverdueChangeAndChangeAtStartMakeOneChangeHoweverSlowTheList)
{
    const std::u16string overdue = FormatClockTime(SystemClock().Now() - 600);
    WriteSettings({u"ChgTime=60", u"NextChange=" + overdue, u"CurrentID=1", u"Random=0"},
                  {TestPicture(kPicturePng), TestPicture("bmpsuite/g/rgb24.bmp"), TestPicture("bmpsuite/g/pal8.bmp")});
    StartForm([](TMainFormSetup& setup) { setup.changeAtStart = true; });
    for (int tick = 0; tick < 3; ++tick)
        SendMessageW(form->Handle(), WM_TIMER, main_form::kChangeTimerId, 0);
    WaitForBackgroundWork();  // the list comes, and the held applies run
    PumpMessages();           // "/c"
    WaitForBackgroundWork();
    EXPECT_EQ(ReadSetting(u"Main", u"History"), u"1,2");
    EXPECT_EQ(ReadSetting(u"Main", u"CurrentID"), u"2");
    EXPECT_NE(ReadSetting(u"Main", u"NextChange"), overdue) << "the timer counts anew from the change";
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainFormTest, TheTrayIconIsAddedAgainUntilTheShellTakesIt)
{
    TFakeTray tray;
    tray.refusals = 2;
    CreateForm([&](TMainFormSetup& setup) {
        setup.trayNotify = tray.Notify();
        setup.trayRetryMilliseconds = 50;
    });
    EXPECT_FALSE(form->Tray()->IsShown());
    EXPECT_TRUE(form->Tray()->IsRetrying());
    for (int wait = 0; wait < 40 && !form->Tray()->IsShown(); ++wait)
        PumpFor(50);
    EXPECT_TRUE(form->Tray()->IsShown());
    EXPECT_FALSE(form->Tray()->IsRetrying());
    const std::size_t callsWhenShown = tray.calls.size();
    PumpFor(300);
    EXPECT_EQ(tray.calls.size(), callsWhenShown) << "no more adds once the icon is there";

    // Explorer restarted: the icon comes back at once.
    tray.shown = false;
    SendMessageW(form->Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(tray.shown);
    EXPECT_EQ(FromWide(form->Tray()->Hint()), u"Tapistro");
    DestroyForm();  // the icon goes before the fake tray does
    EXPECT_FALSE(tray.shown);
}

// A creation that fails leaves no window and no tray icon behind, and no quit message
// that would close the report of the error at once.
TEST_F(MainFormTest, AFailedCreationRaisesItsErrorAndLeavesNothing)
{
    WriteLanguageFile(u"[Main]\r\nTitle=Locked\r\n");
    const HANDLE locked = CreateFileW(ToWide(programFolder + u"\\language.ini").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    TFakeTray tray;
    EXPECT_THROW(CreateForm([&](TMainFormSetup& setup) {
                     setup.endsProgram = true;
                     setup.trayNotify = tray.Notify();
                 }),
                 EFOpenError);
    CloseHandle(locked);
    EXPECT_EQ(FindWindowW(main_form::kWindowClass, nullptr), nullptr);
    EXPECT_EQ(form->Handle(), nullptr);
    ASSERT_FALSE(tray.calls.empty());
    EXPECT_EQ(tray.calls.front(), static_cast<DWORD>(NIM_ADD)) << "the icon came before anything that can fail";
    EXPECT_FALSE(tray.shown);
    MSG quit{};
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A failure that repeats at every tick (settings.ini cannot be written) is reported once
// at a time; the ticks that come meanwhile give one change after the report closes.
TEST_F(MainFormTest, TicksDuringAnErrorReportWaitForItAndDoNotPileUp)
{
    WriteSettings({u"ChgTime=1", u"CurrentID=1"}, {TestPicture(kPicturePng), TestPicture("bmpsuite/g/rgb24.bmp")});
    int reports = 0;
    TMovedClock clock;
    engineSetup.clock = &clock;
    CreateForm([&](TMainFormSetup& setup) {
        setup.reportError = [&](const std::u16string& message) {
            errors.push_back(message);
            ++reports;
            // While the box is open, two more ticks come, a minute later.
            if (reports == 1) {
                clock.offsetSeconds += 60;
                for (int tick = 0; tick < 2; ++tick)
                    SendMessageW(form->Handle(), WM_TIMER, main_form::kChangeTimerId, 0);
                EXPECT_EQ(errors.size(), 1u) << "no second report while the first is open";
            }
        };
    });
    SetFileAttributesW(ToWide(SettingsPath()).c_str(), FILE_ATTRIBUTE_READONLY);
    clock.offsetSeconds = 120;  // the minute has passed
    SendMessageW(form->Handle(), WM_TIMER, main_form::kChangeTimerId, 0);
    WaitForBackgroundWork();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], u"Unable to write to " + SettingsPath());
    PumpFor(1500);
    WaitForBackgroundWork();
    SetFileAttributesW(ToWide(SettingsPath()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(errors.size(), 2u) << "the waiting ticks made one change after the report";
    EXPECT_TRUE(form->Engine().TimerRunning());
}

// The list draws the current picture's row bold: after a double-click apply the list is
// drawn again, so the bold row moves at once.
TEST_F(MainFormTest, ADoubleClickApplyRedrawsTheList)
{
    WriteSettings({u"CurrentID=1"}, {TestPicture(kPicturePng), TestPicture("bmpsuite/g/rgb24.bmp")});
    CreateForm();
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(form->Handle());
    ValidateRect(form->FileList(), nullptr);
    ListView_SetItemState(form->FileList(), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(form->FileList(), 1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    UpdateWindow(form->FileList());
    form->ApplyFocusedRow();
    WaitForBackgroundWork();
    EXPECT_EQ(ReadSetting(u"Main", u"CurrentID"), u"2");
    RECT dirty{};
    EXPECT_TRUE(GetUpdateRect(form->FileList(), &dirty, FALSE));
    EXPECT_EQ(dirty.bottom - dirty.top, [&] {
        RECT client{};
        GetClientRect(form->FileList(), &client);
        return client.bottom - client.top;
    }()) << "every row, the old bold one too";
}

// With a big library settings.ini is written behind the window's thread. A removal whose
// write fails there is reported all the same, and the list shows again what the file
// holds; once the file can be written, a removal is on the disk when the window is gone.
TEST_F(MainFormTest, AFailedWriteBehindTheWindowIsReportedAndTheListShowsTheFileAgain)
{
    WriteSettings({}, {TestPicture(kPicturePng), TestPicture("bmpsuite/g/rgb24.bmp")});
    engineSetup.settingsWriteBehindBytes = 0;
    CreateForm();
    ASSERT_EQ(ListView_GetItemCount(form->FileList()), 2);
    SetFileAttributesW(ToWide(SettingsPath()).c_str(), FILE_ATTRIBUTE_READONLY);
    ListView_SetItemState(form->FileList(), 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    form->RemoveSelected();
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 1) << "the row goes at once";
    const DWORD start = GetTickCount();
    while ((errors.empty() || ListView_GetItemCount(form->FileList()) != 2) && GetTickCount() - start < 10000) {
        PumpFor(20);
        WaitForBackgroundWork();
    }
    SetFileAttributesW(ToWide(SettingsPath()).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], u"Unable to write to " + SettingsPath());
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 2);
    EXPECT_EQ(ReadSetting(u"Files", u"1"), TestPicture(kPicturePng));

    ListView_SetItemState(form->FileList(), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(form->FileList(), 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    form->RemoveSelected();
    DestroyForm();
    EXPECT_EQ(ReadSetting(u"Files", u"1"), u"<missing>");
    EXPECT_EQ(ReadSetting(u"Files", u"2"), TestPicture("bmpsuite/g/rgb24.bmp"));
    EXPECT_EQ(errors.size(), 1u);
}

// Closing stores the position; when that fails the report comes while the window still
// exists, and the window goes anyway.
TEST_F(MainFormTest, AFailedPositionWriteIsReportedBeforeTheWindowGoes)
{
    bool windowAtReport = false;
    HWND window = nullptr;
    CreateForm([&](TMainFormSetup& setup) {
        setup.reportError = [&](const std::u16string& message) {
            errors.push_back(message);
            windowAtReport = IsWindow(window) != FALSE;
        };
    });
    window = form->Handle();
    SetFileAttributesW(ToWide(SettingsPath()).c_str(), FILE_ATTRIBUTE_READONLY);
    SendMessageW(window, WM_CLOSE, 0, 0);
    SetFileAttributesW(ToWide(SettingsPath()).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], u"Unable to write to " + SettingsPath());
    EXPECT_TRUE(windowAtReport);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace tapistro::testing
