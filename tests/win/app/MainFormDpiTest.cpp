// The main window at a DPI other than its design's: every place, font and picture scaled
// from the 96-dpi design, the texts uncut, and a move to a monitor of another DPI
// (WM_DPICHANGED) laying it all out anew. HighDpiScreen runs with the screen at 144 dpi
// (ctest app_tests_144dpi) and passes over itself at any other.
#include <windowsx.h>

#include "DpiChecks.h"
#include "MainFormFixture.h"
#include "app/OptionBoxes.h"
#include "skin/SkinPictures.h"
#include "win/GdiHelpers.h"
#include "win/WindowDpi.h"

namespace tapistro::testing {
namespace {

constexpr RECT Bounds(int left, int top, int width, int height)
{
    return RECT{left, top, left + width, top + height};
}

RECT ClientBoundsOf(HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The side of the icon the window shows for `which` (ICON_BIG or ICON_SMALL).
int IconSide(HWND window, WPARAM which)
{
    const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    const TOwnedBitmap colour(info.hbmColor);
    const TOwnedBitmap mask(info.hbmMask);
    return BitmapSize(colour.Get()).cx;
}

int FontHeight(HFONT font)
{
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    return description.lfHeight;
}

// Everything of the window where the 96-dpi design puts it, scaled to `dpi`.
void ExpectLaidOutAt(const TMainForm& form, int dpi)
{
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, AtDpi(369, dpi));
    EXPECT_EQ(client.bottom, AtDpi(619, dpi));

    struct Place {
        HWND control;
        RECT design;
    };
    // The placement box's closed height, 21, is its field's, not its window's.
    const Place places[] = {
        {form.FileList(), Bounds(20, 44, 185, 201)},
        {form.OptionBox(TEngineOption::Random), Bounds(236, 346, 13, 13)},
        {form.RunOnStartupBox(), Bounds(28, 482, 13, 13)},
        {form.ChangeOnStartupBox(), Bounds(44, 506, 13, 13)},
        {form.ChangeOnTimerBox(), Bounds(28, 530, 13, 13)},
        {form.MinutesBox(), Bounds(170, 527, 25, 21)},
        {form.PlacementBox(), Bounds(236, 296, 97, 21)},
    };
    for (const Place& place : places) {
        const RECT expected = AtDpi(place.design, dpi);
        const RECT bounds = ClientBoundsOf(place.control);
        EXPECT_TRUE(EqualRect(&bounds, &expected))
            << "control " << (&place - places) << " at " << Describe(bounds) << ", not " << Describe(expected);
    }
    EXPECT_EQ(ListView_GetColumnWidth(form.FileList(), 0), AtDpi(162, dpi));
    EXPECT_EQ(FontHeight(form.BodyFont()), -AtDpi(11, dpi));
    EXPECT_EQ(FontHeight(reinterpret_cast<HFONT>(SendMessageW(form.FileList(), WM_GETFONT, 0, 0))), -AtDpi(11, dpi));

    const RECT buttons[] = {Bounds(323, 4, 15, 15),   Bounds(340, 4, 15, 15),    Bounds(232, 56, 112, 27),
                            Bounds(232, 88, 112, 27), Bounds(232, 120, 112, 27), Bounds(94, 568, 182, 27)};
    for (int index = 0; index < TMainForm::ButtonCount; ++index) {
        const TMyButton& button = form.Button(index);
        const RECT expected = AtDpi(buttons[index], dpi);
        const RECT bounds = button.BoundsRect();
        EXPECT_TRUE(EqualRect(&bounds, &expected)) << "button " << index << " at " << Describe(bounds);
        ExpectCaptionFits(button, dpi, "button " + std::to_string(index));
    }
    IMAGEINFO image{};
    ImageList_GetImageInfo(form.ButtonImages(), 0, &image);
    EXPECT_EQ(image.rcImage.right - image.rcImage.left, AtDpi(112, dpi));

    for (int label = TMainForm::PlacementLabel; label < TMainForm::LabelCount; ++label)
        ExpectTextFits(form.Label(label), dpi, "label " + std::to_string(label));
    for (const TOptionBox& row : OptionBoxes())
        ExpectTextFits(form.OptionLabel(row.option), dpi, "option " + std::to_string(static_cast<int>(row.option)));
    // The option texts end before what follows them on their line.
    EXPECT_LE(form.Label(TMainForm::ChangeEveryLabel).Bounds().right, ClientBoundsOf(form.MinutesBox()).left);
    EXPECT_LE(form.Label(TMainForm::MinutesLabel).Bounds().right, client.right - AtDpi(4, dpi));
    EXPECT_LE(form.OptionLabel(TEngineOption::Random).Bounds().right, client.right - AtDpi(4, dpi));

    EXPECT_EQ(IconSide(form.Handle(), ICON_SMALL), AtDpi(16, dpi));
    EXPECT_EQ(IconSide(form.Handle(), ICON_BIG), AtDpi(32, dpi));

    const TRegionShape region = RegionShapeOf(form.Handle());
    EXPECT_EQ(region.box.right, client.right);
    EXPECT_EQ(region.box.bottom, client.bottom);
    EXPECT_TRUE(region.topLeftClipped && region.topRightClipped && region.bottomLeftClipped);
    EXPECT_FALSE(region.bottomRightClipped);
}

TEST_F(MainFormTest, DpiChangeLaysTheWindowOutAnewAtTheSuggestedPlaceAndBack)
{
    CreateForm();
    const int designDpi = form->Dpi();
    RECT suggested{100, 50, 100 + 554, 50 + 929};
    SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form->Dpi(), 144);
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    EXPECT_TRUE(EqualRect(&window, &suggested)) << Describe(window);
    ExpectLaidOutAt(*form, 144);

    // 175 %, whose set is drawn for it, then back to where it began.
    suggested = RECT{0, 0, 646, 1083};
    SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(168, 168), reinterpret_cast<LPARAM>(&suggested));
    ExpectLaidOutAt(*form, 168);
    suggested = RECT{40, 30, 40 + AtDpi(369, designDpi), 30 + AtDpi(619, designDpi)};
    SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(designDpi, designDpi), reinterpret_cast<LPARAM>(&suggested));
    ExpectLaidOutAt(*form, designDpi);
}

// A DPI between two picture sets (225 %) takes the larger set made smaller: every picture
// still has the size the design gives it there.
TEST_F(MainFormTest, DpiBetweenTwoSetsFitsTheLargerSetToTheDesign)
{
    CreateForm();
    RECT suggested{0, 0, 830, 1393};
    SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(216, 216), reinterpret_cast<LPARAM>(&suggested));
    ExpectLaidOutAt(*form, 216);
    const SIZE changeNow = BitmapSize(form->Button(TMainForm::ChangeNowBtn).BtnASimple());
    EXPECT_EQ(changeNow.cx, AtDpi(182, 216));
    EXPECT_EQ(changeNow.cy, AtDpi(27, 216));
}

TEST_F(MainFormTest, HighDpiScreenShowsTheWindowOneAndAHalfTimesItsDesign)
{
    CreateForm();
    if (WindowDpi(form->Handle()) != 144) GTEST_SKIP() << "the screen is not at 144 dpi";
    EXPECT_EQ(form->Dpi(), 144);
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(window.right - window.left, 554);
    EXPECT_EQ(window.bottom - window.top, 929);
    ExpectLaidOutAt(*form, 144);
    // The pictures are the 150 % set's own, not another set stretched.
    for (const auto& [index, resource] :
         {std::pair{TMainForm::ChangeNowBtn, L"CHANGENOWBTN0"}, std::pair{TMainForm::HelpBtn, L"HELPBTN0"}}) {
        const TOwnedBitmap drawn = LoadSkinPictureAt(resource, 150);
        EXPECT_EQ(PixelsOf(form->Button(index).BtnASimple()), PixelsOf(drawn.Get())) << "button " << index;
    }
}

}  // namespace
}  // namespace tapistro::testing
