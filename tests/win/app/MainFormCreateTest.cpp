// The main window's creation: its data folder, texts, controls and first place.
#include <windowsx.h>

#include "MainFormFixture.h"
#include "app/OptionBoxes.h"
#include "app/DataFolder.h"
#include "app/MainFormIds.h"
#include "app/WindowCommands.h"
#include "storage/FileHelpers.h"
#include "storage/TextConv.h"

namespace tapistro::testing {
namespace {

// GetWindowRect answers in screen coordinates; MapWindowPoints turns them into the parent's client
// coordinates, taking the RECT as two POINTs, its corners, hence the 2. The result can be compared
// with the design's places and joined with a label's Bounds, wherever on the screen the window
// stands.
RECT ClientBounds(HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The item is looked up by its command id, not its position, so reordering a menu does not disturb
// the callers. The text comes with its shortcut after a tab, as in "Tapistro Help\tF1", and is cut
// at 127 characters; an id the menu lacks leaves the zeroed buffer as it is, and the result is
// empty.
std::u16string MenuText(HMENU menu, UINT item)
{
    wchar_t text[128] = {};
    GetMenuStringW(menu, item, text, 128, MF_BYCOMMAND);
    return FromWide(text);
}

// CB_GETLBTEXT is given no buffer size: an entry's text must fit in 63 characters and the
// terminator, or it would run past the array.
std::u16string ComboText(HWND combo, int item)
{
    wchar_t text[64] = {};
    ComboBox_GetLBText(combo, item, text);
    return FromWide(text);
}

// A menu item without a row in the window's table of commands would do nothing.
TEST_F(MainFormTest, EveryMenuItemHasACommand)
{
    CreateForm();
    // Walking by position covers an item added to one of these menus later without naming it here.
    for (HMENU menu : {form->TrayPopup(), form->FileListPopup(), form->HelpPopup()}) {
        for (int place = 0; place < GetMenuItemCount(menu); ++place) {
            const UINT id = GetMenuItemID(menu, place);
            if (id == 0) continue;  // a separator
            EXPECT_NE(CommandOfMenuItem(id), TWindowCommand::None) << "menu item " << id;
        }
    }
}

// The data folder is fixed before the engine is made, so the engine's paths never change.
TEST_F(MainFormTest, TheEngineIsMadeWithTheDataFolder)
{
    // No form is needed here: making the setup and the engine is enough to set the global
    // DataFolder. Neither this folder nor its parent exists yet, since SetUp makes only the
    // program folder, so HasFolder below proves that it was created on the way.
    const TWallpaperEngine made(EngineSetupAt(dataFolderPath + u"\\made"));
    EXPECT_EQ(made.SettingsPath(), dataFolderPath + u"\\made\\settings.ini");
    EXPECT_EQ(DataFolder, dataFolderPath + u"\\made");
    EXPECT_TRUE(HasFolder(dataFolderPath + u"\\made"));
}

// Neither settings.ini nor language.ini is written beforehand, so the texts below are the built-in
// defaults and the options are those of the seed.
TEST_F(MainFormTest, FirstStartSeedsTheDataFolderAndShowsTheDefaultTexts)
{
    CreateForm();
    EXPECT_EQ(DataFolder, dataFolderPath);
    EXPECT_TRUE(HasFile(SettingsPath()));
    // The fixture asks for a hidden start: the window exists with its texts set, but is not on the
    // screen.
    EXPECT_FALSE(IsWindowVisible(form->Handle()));

    EXPECT_EQ(form->Title(), u"Tapistro");
    EXPECT_EQ(WindowText(form->Handle()), u"Tapistro");
    EXPECT_EQ(FromWide(form->Tray()->Hint()), u"Tapistro");
    EXPECT_EQ(form->Button(TMainForm::AddFileBtn).Caption(), u"Add files...");
    EXPECT_EQ(form->Button(TMainForm::AddFolderBtn).Caption(), u"Add folder...");
    EXPECT_EQ(form->Button(TMainForm::RemoveBtn).Caption(), u"Remove");
    EXPECT_EQ(form->Button(TMainForm::ChangeNowBtn).Caption(), u"Change wallpaper now");
    EXPECT_EQ(form->Label(TMainForm::PlacementLabel).Text(), u"Position:");
    EXPECT_EQ(form->OptionLabel(TEngineOption::Random).Text(), u"Random sequence");
    EXPECT_EQ(form->Label(TMainForm::PreviewLabel).Text(), u"No wallpaper selected");
    EXPECT_EQ(form->Label(TMainForm::RunOnStartupLabel).Text(), u"Run Tapistro on Windows startup");
    EXPECT_EQ(form->Label(TMainForm::ChangeOnStartupLabel).Text(), u"Change wallpaper on Windows startup");
    EXPECT_EQ(form->Label(TMainForm::ChangeEveryLabel).Text(), u"Change wallpaper every");
    EXPECT_EQ(form->Label(TMainForm::MinutesLabel).Text(), u"minutes");
    EXPECT_EQ(form->OptionLabel(TEngineOption::PicturePerMonitor).Text(), u"Different picture on each monitor");
    // The count is asserted, not just expected, because the loop below reads these seven entries
    // by index.
    ASSERT_EQ(ComboBox_GetCount(form->PlacementBox()), 7);
    const char16_t* placements[] = {u"Automatic", u"Center", u"Tile", u"Stretch", u"Fill", u"Fit", u"Span"};
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(ComboText(form->PlacementBox(), item), placements[item]);
    EXPECT_EQ(ComboBox_GetCurSel(form->PlacementBox()), 0);
    // Names and patterns alternate, parted by bars, with none at the end. The first entry repeats
    // the patterns of all the later ones, so a new picture format belongs in both places.
    EXPECT_EQ(form->OpenDialogFilter(),
              u"All images|*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.webp;*.avif;*.heic;*.heif;*.jxl;*.tif;*.tiff;*.jxr;*.wdp|"
              u"JPEG images|*.jpg;*.jpeg|PNG images|*.png|BMP images|*.bmp|GIF images|*.gif|WebP images|*.webp|"
              u"AVIF images|*.avif|HEIF images|*.heic;*.heif|JPEG XL images|*.jxl|TIFF images|*.tif;*.tiff|"
              u"JPEG XR images|*.jxr;*.wdp");

    EXPECT_EQ(MenuText(form->TrayPopup(), main_form::idShowFromTray), u"Show Tapistro");
    // FALSE asks for the default item's id rather than its position; a menu without a default item
    // would answer -1 and fail here.
    EXPECT_EQ(GetMenuDefaultItem(form->TrayPopup(), FALSE, 0), static_cast<UINT>(main_form::idShowFromTray));
    EXPECT_EQ(MenuText(form->TrayPopup(), main_form::idChangeNow), u"Change wallpaper now");
    EXPECT_EQ(MenuText(form->TrayPopup(), main_form::idQuit), u"Close");
    EXPECT_EQ(GetMenuItemCount(form->TrayPopup()), 12);  // the everyday items first (EverydayControlTest)
    EXPECT_EQ(MenuText(form->FileListPopup(), main_form::idSelectAll), u"Select all");
    EXPECT_EQ(MenuText(form->HelpPopup(), main_form::idOpenHelp), u"Tapistro Help\tF1");
    EXPECT_EQ(MenuText(form->HelpPopup(), main_form::idShowAbout), u"About...");

    // The seed's options: both start-up boxes and the random order on, no timer.
    EXPECT_EQ(Button_GetCheck(form->RunOnStartupBox()), BST_CHECKED);
    EXPECT_EQ(Button_GetCheck(form->ChangeOnStartupBox()), BST_CHECKED);
    EXPECT_EQ(Button_GetCheck(form->OptionBox(TEngineOption::Random)), BST_CHECKED);
    // The minutes box goes with the timer's check box: while that is unchecked, the box is greyed
    // and the engine runs no timer.
    EXPECT_EQ(Button_GetCheck(form->ChangeOnTimerBox()), BST_UNCHECKED);
    EXPECT_EQ(WindowText(form->MinutesBox()), u"0");
    EXPECT_FALSE(IsWindowEnabled(form->MinutesBox()));
    EXPECT_FALSE(form->Engine().TimerRunning());
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 0);
    EXPECT_TRUE(errors.empty());
}

// The title mixes Cyrillic with Chinese, so a detour through a Western code page anywhere between
// the file and the window or the tray would spoil it.
TEST_F(MainFormTest, TextsComeFromTheLanguageFileAndTheTitleStaysWhole)
{
    WriteLanguageFile(
        u"[Main]\r\nTitle=\u0422\u0430\u043f\u0438\u0441\u0442\u0440\u043e \u58c1\u7eb8\r\nAddFile=Dateien...\r\n"
        u"Tile=Kacheln\r\nChgNow=Jetzt wechseln\r\nNoSelect=\r\nHelp=Hilfe\r\n");
    CreateForm();
    const std::u16string title = u"\u0422\u0430\u043f\u0438\u0441\u0442\u0440\u043e \u58c1\u7eb8";
    EXPECT_EQ(form->Title(), title);
    EXPECT_EQ(WindowText(form->Handle()), title);
    EXPECT_EQ(FromWide(form->Tray()->Hint()), title);
    EXPECT_EQ(form->Button(TMainForm::AddFileBtn).Caption(), u"Dateien...");
    // The file has no line for this button, so it keeps its default text although its neighbours
    // are translated.
    EXPECT_EQ(form->Button(TMainForm::AddFolderBtn).Caption(), u"Add folder...");
    // Entry 2 is Tile, the third of the list: a translation replaces the text and leaves the order
    // alone.
    EXPECT_EQ(ComboText(form->PlacementBox(), 2), u"Kacheln");
    // Both receivers of "ChgNow" read the same text; an empty value stays empty.
    EXPECT_EQ(form->Button(TMainForm::ChangeNowBtn).Caption(), u"Jetzt wechseln");
    EXPECT_EQ(MenuText(form->TrayPopup(), main_form::idChangeNow), u"Jetzt wechseln");
    EXPECT_EQ(form->Label(TMainForm::PreviewLabel).Text(), u"");
    // Only "Hilfe" comes from the file; the tab and F1 are joined to it by the program, so a
    // translation does not carry the shortcut.
    EXPECT_EQ(MenuText(form->HelpPopup(), main_form::idOpenHelp), u"Hilfe\tF1");
}

// A key with nothing after its equals sign counts as a value, the empty text. That differs from
// the first start, where no language file exists and the same four places show "Tapistro".
TEST_F(MainFormTest, AnEmptyTitleGivesEmptyCaptionsNotTheDefault)
{
    WriteLanguageFile(u"[Main]\r\nTitle=\r\n");
    CreateForm();
    EXPECT_EQ(form->Title(), u"");
    EXPECT_EQ(form->Label(TMainForm::TitleLabel).Text(), u"");
    EXPECT_EQ(WindowText(form->Handle()), u"");
    EXPECT_EQ(FromWide(form->Tray()->Hint()), u"");
}

// The literal numbers are those of the 96-dpi design, the same ones ExpectLaidOutAt in
// MainFormDpiTest.cpp scales, so they hold where the form is created at 96 dpi. A control moved in
// the design has to be moved in both tests.
TEST_F(MainFormTest, ControlsSitAtTheirPlaces)
{
    CreateForm();
    RECT client{};
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, 369);
    EXPECT_EQ(client.bottom, 619);
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(window.right - window.left, 369) << "no frame around the client area";

    // The rectangles hold edges, not sizes: {20, 44, 205, 245} is a list 185 wide and 201 high.
    struct Place {
        HWND control;
        RECT expected;
    };
    const Place places[] = {
        {form->FileList(), {20, 44, 205, 245}},
        {form->PlacementBox(), {236, 296, 333, 317}},
        {form->OptionBox(TEngineOption::Random), {236, 346, 249, 359}},
        {form->RunOnStartupBox(), {28, 482, 41, 495}},
        {form->ChangeOnStartupBox(), {44, 506, 57, 519}},
        {form->ChangeOnTimerBox(), {28, 530, 41, 543}},
        {form->MinutesBox(), {170, 527, 195, 548}},
        {form->OptionBox(TEngineOption::LockScreen), {236, 414, 249, 427}},
        {form->OptionBox(TEngineOption::MatchShapes), {236, 162, 249, 175}},
        {form->OptionBox(TEngineOption::KeepSubject), {236, 206, 249, 219}},
    };
    // The pointer difference gives the row's index in the table, so a failure for "control 4"
    // means the change-on-startup box.
    for (const Place& place : places) {
        const RECT bounds = ClientBounds(place.control);
        EXPECT_TRUE(EqualRect(&bounds, &place.expected))
            << "control " << (&place - places) << " at " << bounds.left << "," << bounds.top << " to " << bounds.right
            << "," << bounds.bottom;
    }
    // The column leaves 23 of the list's 185 pixels uncovered, which gives a border and a vertical
    // scroll bar room beside it.
    EXPECT_EQ(ListView_GetColumnWidth(form->FileList(), 0), 162);
    const DWORD listStyle = static_cast<DWORD>(GetWindowLongPtrW(form->FileList(), GWL_STYLE));
    // With LVS_OWNERDATA the control keeps no texts of its own and asks its parent for each row it
    // shows. Leaving out LVS_SINGLESEL lets several rows be selected, which "Select all" needs,
    // and LVS_SHOWSELALWAYS keeps the selection visible when the focus moves elsewhere.
    EXPECT_TRUE(listStyle & LVS_OWNERDATA);
    EXPECT_FALSE(listStyle & LVS_SINGLESEL);
    EXPECT_TRUE(listStyle & LVS_NOCOLUMNHEADER);
    EXPECT_TRUE(listStyle & LVS_SHOWSELALWAYS);
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(form->FileList()) & LVS_EX_FULLROWSELECT);
    // The one character is the "0" of the seed. The limit of five lets the user type up to 99999.
    EXPECT_EQ(Edit_GetTextLength(form->MinutesBox()), 1);
    EXPECT_EQ(SendMessageW(form->MinutesBox(), EM_GETLIMITTEXT, 0, 0), 5);

    struct ButtonPlace {
        TMainForm::ButtonIndex button;
        RECT expected;
    };
    // BoundsRect is already in the form's client coordinates, so these need no ClientBounds.
    const ButtonPlace buttons[] = {
        {TMainForm::HelpBtn, {323, 4, 338, 19}},      {TMainForm::CloseBtn, {340, 4, 355, 19}},
        {TMainForm::AddFileBtn, {232, 56, 344, 83}},  {TMainForm::AddFolderBtn, {232, 88, 344, 115}},
        {TMainForm::RemoveBtn, {232, 120, 344, 147}}, {TMainForm::ChangeNowBtn, {94, 568, 276, 595}},
    };
    for (const ButtonPlace& place : buttons) {
        const RECT bounds = form->Button(place.button).BoundsRect();
        EXPECT_TRUE(EqualRect(&bounds, &place.expected)) << "button " << place.button;
    }
    EXPECT_EQ(form->Button(TMainForm::AddFileBtn).ImageList(), form->ButtonImages());

    struct LabelPlace {
        const TWindowLabel* label;
        int left;
        int top;
    };
    // Only the left and top edges are fixed by the design; the right one depends on the text and
    // the font, so it is merely checked to lie beyond the left. The text of a check box starts 18
    // to the right of its box and 1 above it: the box at 236, 346 has its text at 254, 345.
    const LabelPlace labels[] = {
        {&form->Label(TMainForm::PlacementLabel), 236, 272},
        {&form->OptionLabel(TEngineOption::Random), 254, 345},
        {&form->Label(TMainForm::PreviewLabel), 20, 276},
        {&form->Label(TMainForm::RunOnStartupLabel), 46, 481},
        {&form->Label(TMainForm::ChangeOnStartupLabel), 62, 505},
        {&form->Label(TMainForm::ChangeEveryLabel), 46, 529},
        {&form->Label(TMainForm::MinutesLabel), 202, 529},
        {&form->OptionLabel(TEngineOption::MatchShapes), 254, 161},
        {&form->OptionLabel(TEngineOption::KeepSubject), 254, 205},
    };
    for (const LabelPlace& place : labels) {
        // Each UTF-16 unit is cut to one char, which is enough for ASCII texts; the name serves
        // the failure messages only.
        const std::string name(place.label->Text().begin(), place.label->Text().end());
        const RECT& bounds = place.label->Bounds();
        EXPECT_EQ(bounds.left, place.left) << name;
        EXPECT_EQ(bounds.top, place.top) << name;
        EXPECT_GT(bounds.right, bounds.left) << "sized to its text: " << name;
    }
}

// Wine has no lock screen a program may set, as Windows 7 and 8 have none: the box and
// its text are greyed, and a tooltip over both says why.
TEST_F(MainFormTest, TheLockScreenBoxIsGreyedWithItsReasonWhereTheSystemHasNone)
{
    CreateForm();
    // The rest of the test has a meaning only where the lock screen cannot be set, so it stops
    // here on a system that can.
    ASSERT_FALSE(form->Engine().LockScreenAvailable());
    EXPECT_EQ(form->OptionLabel(TEngineOption::LockScreen).Text(), u"Also show it on the lock screen");
    EXPECT_FALSE(IsWindowEnabled(form->OptionBox(TEngineOption::LockScreen)));
    EXPECT_FALSE(form->OptionLabel(TEngineOption::LockScreen).Enabled());

    ASSERT_NE(form->GreyedTips(), nullptr);
    wchar_t text[256] = {};
    // The tool is found by the form's handle and the check box's control id, not by the box's own
    // handle. It covers a rectangle of the form because a disabled window gets no mouse messages
    // and the label has to be covered as well.
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = form->Handle();
    tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(form->OptionBox(TEngineOption::LockScreen)));
    tool.lpszText = text;
    SendMessageW(form->GreyedTips(), TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(FromWide(text),
              u"Windows 10 or later is needed: this system does not let programs set the lock screen's picture.");
    // This call fills in the rest of the structure, of which the rectangle is compared next.
    ASSERT_TRUE(SendMessageW(form->GreyedTips(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    const RECT box = ClientBounds(form->OptionBox(TEngineOption::LockScreen));
    RECT both{};
    UnionRect(&both, &box, &form->OptionLabel(TEngineOption::LockScreen).Bounds());
    EXPECT_TRUE(EqualRect(&tool.rect, &both));

    // Its text takes no clicks.
    const RECT& bounds = form->OptionLabel(TEngineOption::LockScreen).Bounds();
    const LPARAM point = MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    // The click is sent straight to the form at the middle of the text, in client coordinates.
    // Neither the box nor the engine's option may change, or a greyed choice could still be
    // switched on.
    SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(form->Handle(), WM_LBUTTONUP, 0, point);
    EXPECT_EQ(Button_GetCheck(form->OptionBox(TEngineOption::LockScreen)), BST_UNCHECKED);
    EXPECT_FALSE(form->Engine().Options().lockScreen);
}

// Every check box paints on white, as the option fields do; the body's colour is for the
// rest. The boxes added later once painted in the body's colour.
TEST_F(MainFormTest, EveryCheckBoxPaintsOnWhite)
{
    CreateForm();
    // These three boxes are not taken from the OptionBoxes table and are named one by one; the
    // table's rows follow in the loop, so a new option is covered without a change here.
    std::vector<HWND> boxes = {form->RunOnStartupBox(), form->ChangeOnStartupBox(), form->ChangeOnTimerBox()};
    for (const TOptionBox& row : OptionBoxes())
        boxes.push_back(form->OptionBox(row.option));
    const HDC dc = CreateCompatibleDC(nullptr);
    for (HWND box : boxes) {
        // The colour is reset before each box, so the white of the box before cannot pass for this
        // one's answer.
        SetBkColor(dc, RGB(1, 2, 3));
        SendMessageW(form->Handle(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box));
        EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255)) << "box " << GetDlgCtrlID(box);
    }
    // The loop left the background white, so this passes only if the form's handler really sets
    // another colour. The file list merely stands for a control that is not a check box.
    SendMessageW(form->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(form->FileList()));
    EXPECT_NE(GetBkColor(dc), RGB(255, 255, 255));
    DeleteDC(dc);
}

// With a work area of 1920 by 1040 the window belongs at (1920 - 369) / 2 = 775 and (1040 - 619) /
// 2 = 210, both rounded down.
TEST_F(MainFormTest, StoredMinusOneCentresOnTheWorkArea)
{
    WriteSettings({u"X=-1", u"Y=-1"});
    CreateForm();
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(window.left, (workArea.right - workArea.left - 369) / 2);
    EXPECT_EQ(window.top, (workArea.bottom - workArea.top - 619) / 2);
}

// A negative coordinate as such does not mean centring; -5000 is taken as it stands and not moved
// onto the screen.
TEST_F(MainFormTest, OtherStoredPlacesAreUsedEvenOffTheScreen)
{
    WriteSettings({u"X=-5000", u"Y=7"});
    CreateForm();
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(window.left, -5000);
    EXPECT_EQ(window.top, 7);
}

}  // namespace
}  // namespace tapistro::testing
