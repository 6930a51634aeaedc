// The window watching its folders: a picture copied in or deleted shows in the list while
// the program runs; removing every picture of a folder asks whether to stop watching it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>

#include "MainFormFixture.h"
#include "storage/IniFile.h"
#include "storage/TextConv.h"

namespace tapistro::testing {
namespace {

class WatchedFoldersFormTest : public MainFormTest {
protected:
    void MakeFile(const std::u16string& path) const
    {
        std::ofstream(std::filesystem::path(ToWide(path))) << "not a picture";
    }

    // Runs the window's messages until the list shows that many rows; the bound is only
    // for a watch that never reports.
    bool ListReaches(int rows)
    {
        for (int turn = 0; turn < 400; ++turn) {
            PumpMessages();
            if (ListView_GetItemCount(form->FileList()) == rows) return true;
            Sleep(50);
        }
        return false;
    }

    // Runs the window's messages for a while as a modal loop does (a dialog, a menu, a
    // message box): the message loop's waits are not served.
    static void RunMessagesOnly(DWORD milliseconds)
    {
        for (const ULONGLONG end = GetTickCount64() + milliseconds; GetTickCount64() < end;) {
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
};

TEST_F(WatchedFoldersFormTest, PicturesComingAndGoingShowWhileTheProgramRuns)
{
    const std::u16string folder = root + u"\\Pictures";
    std::filesystem::create_directories(std::filesystem::path(ToWide(folder + u"\\Sub")));
    MakeFile(folder + u"\\a.jpg");
    WriteSettings({});
    TIniFileW(SettingsPath()).WriteText(u"Folders", u"1", folder + u"|1");
    std::vector<std::u16string> questions;
    CreateForm([&](TMainFormSetup& setup) {
        setup.askYesNo = [&](const std::u16string& question) {
            questions.push_back(question);
            return true;
        };
    });
    WaitForBackgroundWork();
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 1) << "the compare at start";

    // A file in the folder itself: Wine 8 reports no change deeper down.
    MakeFile(folder + u"\\b.jpg");
    ASSERT_TRUE(ListReaches(2));
    EXPECT_EQ(ReadSetting(u"Files", u"2"), folder + u"\\b.jpg");
    ASSERT_TRUE(DeleteFileW(ToWide(folder + u"\\a.jpg").c_str()));
    ASSERT_TRUE(ListReaches(1));

    form->SelectAll();
    ListView_SetItemState(form->FileList(), 0, LVIS_FOCUSED, LVIS_FOCUSED);
    form->RemoveSelected();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(folder), std::u16string::npos);
    EXPECT_EQ(ReadSetting(u"Folders", u"1"), u"<missing>");
    EXPECT_TRUE(errors.empty());
}

// The engine's watcher posts its news as the engine's other work does, so a picture copied
// in while a modal loop runs (a dialog, a menu) shows meanwhile.
TEST_F(WatchedFoldersFormTest, APictureCopiedInDuringAModalLoopShowsWhileItRuns)
{
    const std::u16string folder = root + u"\\Pictures";
    std::filesystem::create_directories(std::filesystem::path(ToWide(folder)));
    MakeFile(folder + u"\\a.jpg");
    WriteSettings({});
    TIniFileW(SettingsPath()).WriteText(u"Folders", u"1", folder + u"|0");
    CreateForm();
    WaitForBackgroundWork();
    ASSERT_EQ(ListView_GetItemCount(form->FileList()), 1);

    MakeFile(folder + u"\\b.jpg");
    RunMessagesOnly(3000);  // longer than the quiet spell a change waits for
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 2);
    EXPECT_TRUE(errors.empty());
}

// A folder on a drive that is not there lists nothing and reports nothing.
TEST_F(WatchedFoldersFormTest, FolderOnAMissingDriveIsNoError)
{
    WriteSettings({});
    TIniFileW(SettingsPath()).WriteText(u"Folders", u"1", u"Q:\\Pictures|1");
    CreateForm();
    WaitForBackgroundWork();
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace tapistro::testing
