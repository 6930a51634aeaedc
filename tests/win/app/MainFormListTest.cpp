// The owner-data list: row texts, the bold current row, the preview and the label clicks.
#include <windowsx.h>

#include <filesystem>
#include <fstream>

#include "MainFormFixture.h"
#include "app/MainFormIds.h"
#include "imaging/Picture.h"
#include "storage/TextConv.h"

namespace tapistro::testing {
namespace {

const char* const kPicturePng = "pngsuite/png/basn2c08.png";
const char* const kPictureBmp = "bmpsuite/g/rgb24.bmp";

std::u16string RowText(HWND list, int row)
{
    wchar_t text[260] = {};
    ListView_GetItemText(list, row, 0, text, 260);
    return FromWide(text);
}

// The font the list would draw a row with, asked for as the list asks.
HFONT RowFont(TMainForm& form, int row)
{
    TOwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = form.FileList();
    draw.nmcd.hdr.idFrom = main_form::idFileList;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.hdc = dc.Get();
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(SendMessageW(form.Handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw)),
              CDRF_NOTIFYITEMDRAW);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    EXPECT_EQ(SendMessageW(form.Handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw)),
              CDRF_NEWFONT);
    return static_cast<HFONT>(GetCurrentObject(dc.Get(), OBJ_FONT));
}

int SelectedCount(HWND list)
{
    return static_cast<int>(ListView_GetSelectedCount(list));
}

TEST_F(MainFormTest, RowsShowTheFileNamesAndTheCurrentPictureIsBoldSelectedAndPreviewed)
{
    WriteSettings({u"CurrentID=2"}, {TestPicture(kPicturePng), TestPicture(kPictureBmp)});
    CreateForm();
    ASSERT_EQ(ListView_GetItemCount(form->FileList()), 2);
    EXPECT_EQ(RowText(form->FileList(), 0), u"basn2c08.png");
    EXPECT_EQ(RowText(form->FileList(), 1), u"rgb24.bmp");

    // A row past the list's end gets no text.
    wchar_t untouched[16] = L"unchanged";
    NMLVDISPINFOW request{};
    request.item.mask = LVIF_TEXT;
    request.item.iItem = 2;
    request.item.pszText = untouched;
    request.item.cchTextMax = 16;
    form->FileListData(request);
    EXPECT_EQ(std::wstring(untouched), L"unchanged");

    EXPECT_EQ(RowFont(*form, 1), form->BoldFont());
    EXPECT_EQ(RowFont(*form, 0), form->BodyFont());
    EXPECT_EQ(ListView_GetNextItem(form->FileList(), -1, LVNI_FOCUSED), 1);
    EXPECT_EQ(ListView_GetNextItem(form->FileList(), -1, LVNI_SELECTED), 1);
    WaitForPreview();
    EXPECT_TRUE(form->HasPreview());
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainFormTest, ACurrentPictureNoLongerListedLeavesNoSelectionAndNoPreview)
{
    WriteSettings({u"CurrentID=9"}, {TestPicture(kPicturePng)});
    CreateForm();
    EXPECT_EQ(ListView_GetItemCount(form->FileList()), 1);
    EXPECT_EQ(SelectedCount(form->FileList()), 0);
    EXPECT_FALSE(form->HasPreview());
    EXPECT_EQ(RowFont(*form, 0), form->BodyFont());
}

TEST_F(MainFormTest, ClearingTheWholeSelectionEmptiesThePreview)
{
    WriteSettings({u"CurrentID=1"}, {TestPicture(kPicturePng), TestPicture(kPictureBmp)});
    CreateForm();
    WaitForPreview();
    ASSERT_TRUE(form->HasPreview());
    ListView_SetItemState(form->FileList(), -1, 0, LVIS_SELECTED);
    EXPECT_EQ(ListView_GetNextItem(form->FileList(), -1, LVNI_FOCUSED), 0);
    EXPECT_FALSE(form->HasPreview());

    // A preview asked for just before the selection was cleared does not come afterwards.
    ListView_SetItemState(form->FileList(), 1, LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_SetItemState(form->FileList(), 1, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(form->FileList(), -1, 0, LVIS_SELECTED);
    EXPECT_FALSE(form->PreviewPending());
    for (int pause = 0; pause < 10; ++pause) {
        Sleep(50);
        PumpMessages();
    }
    EXPECT_FALSE(form->HasPreview());
}

TEST_F(MainFormTest, APictureWithoutADecoderIsReportedAndThePreviewKeepsItsPicture)
{
    const std::u16string text = root + u"\\notes.txt";
    WriteSettings({u"CurrentID=1"}, {TestPicture(kPicturePng), text});
    std::ofstream(std::filesystem::path(ToWide(text))) << "not a picture";
    CreateForm();
    WaitForPreview();
    ASSERT_TRUE(form->HasPreview());
    ASSERT_EQ(ListView_GetItemCount(form->FileList()), 2);
    // As a click on the row does: the focus moves, then the row is selected.
    ListView_SetItemState(form->FileList(), 1, LVIS_FOCUSED, LVIS_FOCUSED);
    ListView_SetItemState(form->FileList(), 1, LVIS_SELECTED, LVIS_SELECTED);
    WaitForPreview();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(u"notes.txt"), std::u16string::npos);
    EXPECT_TRUE(form->HasPreview());
}

// The pixels the window shows as its preview, and those of `path` decoded for that box.
std::vector<std::uint8_t> ShownPreview(const TMainForm& form)
{
    DIBSECTION section{};
    if (!form.PreviewBitmap() || GetObjectW(form.PreviewBitmap(), sizeof(section), &section) != sizeof(section))
        return {};
    const auto* bits = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
    return {bits, bits + section.dsBm.bmWidthBytes * section.dsBm.bmHeight};
}

std::vector<std::uint8_t> PreviewOf(const TMainForm& form, const std::u16string& path)
{
    BITMAP shown{};
    EXPECT_EQ(GetObjectW(form.PreviewBitmap(), sizeof(shown), &shown), static_cast<int>(sizeof(shown)));
    TBitmap preview;
    EXPECT_EQ(DecodePreview(path, static_cast<std::uint32_t>(shown.bmWidth), static_cast<std::uint32_t>(shown.bmHeight),
                            preview),
              TPictureStatus::Ok);
    return preview.pixels;
}

// Down pressed faster than the previews come: only the row it ends on is previewed, and a
// picture passed over on the way is neither shown nor reported.
TEST_F(MainFormTest, MovingDownThroughTheListPreviewsTheRowItEndsOn)
{
    const std::u16string notes = root + u"\\notes.txt";
    const std::u16string letter = root + u"\\letter.txt";
    WriteSettings({u"CurrentID=1"}, {TestPicture(kPicturePng), notes, TestPicture(kPictureBmp), letter});
    std::ofstream(std::filesystem::path(ToWide(notes))) << "not a picture";
    std::ofstream(std::filesystem::path(ToWide(letter))) << "not a picture either";
    CreateForm();
    WaitForPreview();
    ASSERT_TRUE(form->HasPreview());

    SendMessageW(form->FileList(), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(form->FileList(), WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(ListView_GetNextItem(form->FileList(), -1, LVNI_FOCUSED), 2);
    WaitForPreview();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ShownPreview(*form), PreviewOf(*form, TestPicture(kPictureBmp)));

    // Ending on a picture that cannot be read: reported once, the former preview stays.
    SendMessageW(form->FileList(), WM_KEYDOWN, VK_DOWN, 0);
    WaitForPreview();
    PumpMessages();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(u"letter.txt"), std::u16string::npos);
    EXPECT_EQ(ShownPreview(*form), PreviewOf(*form, TestPicture(kPictureBmp)));
}

TEST_F(MainFormTest, LabelClicksToggleTheirBoxesAndRunTheBoxesHandlers)
{
    CreateForm();
    auto clickLabel = [this](const TWindowLabel& label) {
        const RECT& bounds = label.Bounds();
        const LPARAM point = MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(form->Handle(), WM_LBUTTONUP, 0, point);
    };

    clickLabel(form->OptionLabel(TEngineOption::Random));
    EXPECT_EQ(Button_GetCheck(form->OptionBox(TEngineOption::Random)), BST_UNCHECKED);
    EXPECT_EQ(ReadSetting(u"Main", u"Random"), u"0");

    // The text after the minutes box toggles the timer box as its first label does.
    clickLabel(form->Label(TMainForm::MinutesLabel));
    EXPECT_EQ(Button_GetCheck(form->ChangeOnTimerBox()), BST_CHECKED);
    EXPECT_EQ(WindowText(form->MinutesBox()), u"30");
    EXPECT_TRUE(IsWindowEnabled(form->MinutesBox()));
    EXPECT_TRUE(form->Engine().TimerRunning());
    EXPECT_EQ(form->ChangeTimerInterval(), 30u * 60000u);
    EXPECT_EQ(ReadSetting(u"Main", u"ChgTime"), u"30");
    clickLabel(form->Label(TMainForm::ChangeEveryLabel));
    EXPECT_EQ(Button_GetCheck(form->ChangeOnTimerBox()), BST_UNCHECKED);
    EXPECT_FALSE(form->Engine().TimerRunning());
    EXPECT_EQ(ReadSetting(u"Main", u"ChgTime"), u"0");

    // Unticking the run box unticks the change box and disables its label, which then
    // takes no clicks.
    clickLabel(form->Label(TMainForm::RunOnStartupLabel));
    EXPECT_EQ(Button_GetCheck(form->ChangeOnStartupBox()), BST_UNCHECKED);
    EXPECT_FALSE(form->Label(TMainForm::ChangeOnStartupLabel).Enabled());
    clickLabel(form->Label(TMainForm::ChangeOnStartupLabel));
    EXPECT_EQ(Button_GetCheck(form->ChangeOnStartupBox()), BST_UNCHECKED);
    EXPECT_EQ(ReadSetting(u"Main", u"ChgOnStartup"), u"1");

    // "Different picture on each monitor" is for Fill and Fit only: greyed otherwise, its
    // text then takes no clicks.
    EXPECT_FALSE(IsWindowEnabled(form->OptionBox(TEngineOption::PicturePerMonitor)));
    clickLabel(form->OptionLabel(TEngineOption::PicturePerMonitor));
    EXPECT_EQ(Button_GetCheck(form->OptionBox(TEngineOption::PicturePerMonitor)), BST_UNCHECKED);
    for (int placement : {4, 5}) {
        ComboBox_SetCurSel(form->PlacementBox(), placement);
        SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(main_form::idPlacementBox, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(form->PlacementBox()));
        EXPECT_TRUE(IsWindowEnabled(form->OptionBox(TEngineOption::PicturePerMonitor)));
        EXPECT_TRUE(form->OptionLabel(TEngineOption::PicturePerMonitor).Enabled());
    }
    clickLabel(form->OptionLabel(TEngineOption::PicturePerMonitor));
    EXPECT_EQ(Button_GetCheck(form->OptionBox(TEngineOption::PicturePerMonitor)), BST_CHECKED);
    EXPECT_EQ(ReadSetting(u"Main", u"PicturePerMonitor"), u"1");
    EXPECT_EQ(ReadSetting(u"Main", u"Pos"), u"5");

    // Matching shapes is for the rendered placements, keeping the subject for those that cut:
    // each box is usable for its placements only, and its text then flips it.
    struct Fitting {
        HWND box;
        const TWindowLabel* label;
        std::u16string_view key;
        bool usable[7];  // by placement: Automatic, Center, Tile, Stretch, Fill, Fit, Span
    };
    const Fitting fittings[] = {
        {form->OptionBox(TEngineOption::MatchShapes),
         &form->OptionLabel(TEngineOption::MatchShapes),
         u"MatchShapes",
         {0, 0, 0, 0, 1, 1, 1}},
        {form->OptionBox(TEngineOption::KeepSubject),
         &form->OptionLabel(TEngineOption::KeepSubject),
         u"KeepSubject",
         {0, 0, 0, 0, 1, 0, 1}},
    };
    for (const Fitting& fitting : fittings) {
        const std::string name(fitting.key.begin(), fitting.key.end());
        for (int placement = 0; placement < 7; ++placement) {
            ComboBox_SetCurSel(form->PlacementBox(), placement);
            SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(main_form::idPlacementBox, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(form->PlacementBox()));
            EXPECT_EQ(IsWindowEnabled(fitting.box) != FALSE, fitting.usable[placement]) << name << " " << placement;
            EXPECT_EQ(fitting.label->Enabled(), fitting.usable[placement]) << name << " " << placement;
            const LRESULT before = Button_GetCheck(fitting.box);
            clickLabel(*fitting.label);
            EXPECT_EQ(Button_GetCheck(fitting.box) != before, fitting.usable[placement]) << name << " " << placement;
        }
        EXPECT_EQ(ReadSetting(u"Main", std::u16string(fitting.key)),
                  Button_GetCheck(fitting.box) == BST_CHECKED ? u"1" : u"0")
            << name;
    }

    // A press that ends outside the label is no click.
    const RECT& bounds = form->OptionLabel(TEngineOption::Random).Bounds();
    SendMessageW(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bounds.left + 1, bounds.top + 1));
    SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(bounds.left + 1, bounds.bottom + 30));
    EXPECT_EQ(Button_GetCheck(form->OptionBox(TEngineOption::Random)), BST_UNCHECKED);
}

// What is typed in the minutes box stays as typed while the timer takes it as it stands; a
// number above the largest is shown as the largest. The timer box shows its own number.
TEST_F(MainFormTest, TypedMinutesStayUnlessTheTimerReplacesThem)
{
    CreateForm();
    const auto clickTimerBox = [this](int check) {
        Button_SetCheck(form->ChangeOnTimerBox(), check);
        SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(main_form::idChangeOnTimerBox, BN_CLICKED),
                     reinterpret_cast<LPARAM>(form->ChangeOnTimerBox()));
    };
    clickTimerBox(BST_CHECKED);
    struct Case {
        std::u16string_view typed, shown;
        bool on;
        std::u16string_view stored;
    };
    const Case cases[] = {{u"45", u"45", true, u"45"}, {u"1000", u"720", true, u"720"}, {u"abc", u"abc", false, u"0"},
                          {u"", u"", false, u"0"},     {u"-3", u"-3", false, u"0"},     {u"07", u"07", true, u"7"}};
    for (const Case& c : cases) {
        SetWindowTextW(form->MinutesBox(), ToWide(c.typed).c_str());
        const std::string label(c.typed.begin(), c.typed.end());
        EXPECT_EQ(WindowText(form->MinutesBox()), c.shown) << label;
        EXPECT_EQ(form->Engine().TimerRunning(), c.on) << label;
        EXPECT_EQ(ReadSetting(u"Main", u"ChgTime"), c.stored) << label;
    }
    SetWindowTextW(form->MinutesBox(), L"00");
    clickTimerBox(BST_UNCHECKED);
    EXPECT_EQ(WindowText(form->MinutesBox()), u"0");
}

// The window sets only the controls of the option that changed: the others stay as they are.
TEST_F(MainFormTest, AnOptionChangeSetsOnlyItsOwnControls)
{
    CreateForm();
    Button_SetCheck(form->OptionBox(TEngineOption::Random), BST_UNCHECKED);  // the seed ticks both
    Button_SetCheck(form->RunOnStartupBox(), BST_UNCHECKED);

    form->Engine().SetPlacement(TPlacement::Fit);
    EXPECT_EQ(ComboBox_GetCurSel(form->PlacementBox()), 5);
    EXPECT_TRUE(IsWindowEnabled(form->OptionBox(TEngineOption::PicturePerMonitor)));
    EXPECT_EQ(Button_GetCheck(form->OptionBox(TEngineOption::Random)), BST_UNCHECKED);
    EXPECT_EQ(Button_GetCheck(form->RunOnStartupBox()), BST_UNCHECKED);

    form->Engine().SetFlag(TEngineOption::Random, true);
    EXPECT_EQ(Button_GetCheck(form->OptionBox(TEngineOption::Random)), BST_CHECKED);
    EXPECT_EQ(Button_GetCheck(form->RunOnStartupBox()), BST_UNCHECKED);
}

// With Fill, the monitors are drawn again once the display settles, with the same picture.
TEST_F(MainFormTest, AChangedDisplayIsDrawnAgainOnceItSettles)
{
    WriteSettings({u"Random=0", u"Pos=4"},
                  {TestPicture("pngsuite/png/basn2c08.png"), TestPicture("bmpsuite/g/rgb24.bmp")});
    CreateForm();
    form->Engine().Apply({TApplyRequest::Kind::Apply, 2});
    WaitForBackgroundWork();
    ASSERT_EQ(form->Engine().CurrentID(), 2);
    const std::u16string wallpaper = dataFolderPath + u"\\wallpaper.bmp";
    ASSERT_TRUE(DeleteFileW(ToWide(wallpaper).c_str()));

    for (int message = 0; message < 3; ++message)
        SendMessageW(form->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    EXPECT_EQ(GetFileAttributesW(ToWide(wallpaper).c_str()), INVALID_FILE_ATTRIBUTES);  // not before it settles
    SendMessageW(form->Handle(), WM_TIMER, main_form::kDisplaySettleTimerId, 0);
    WaitForBackgroundWork();
    EXPECT_NE(GetFileAttributesW(ToWide(wallpaper).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(form->Engine().CurrentID(), 2);
    EXPECT_EQ(ReadSetting(u"Main", u"MonitorPictures"), u"2");
}

}  // namespace
}  // namespace tapistro::testing
