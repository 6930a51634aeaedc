#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skin/Frame.h"
#include "win/Win32Handles.h"

namespace tapistro {
namespace {

const std::vector<SIZE> WindowSizes = {MainWindowSize, AboutWindowSize, AdvertWindowSize, FeedbackWindowSize,
                                       InformationWindowSize};

std::string SizeName(SIZE size)
{
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

// Whether a pixel belongs to the window, from the row-by-row description of the
// clipped corners: pixels lost at the left of the top and bottom rows and at the right
// of the top rows.
bool ExpectedInside(int x, int y, int width, int height)
{
    const int lostLeftTop[] = {4, 2, 1, 1};
    const int lostRightTop[] = {7, 5, 4, 4, 2, 1, 1};
    int lostLeft = 0;
    int lostRight = 0;
    if (y < 4) lostLeft = lostLeftTop[y];
    if (y >= height - 3) lostLeft = y - (height - 3) + 1;
    if (y < 7) lostRight = lostRightTop[y];
    return x >= lostLeft && x < width - lostRight;
}

// A 32-bit top-down DIB selected into a memory DC.
class TCanvas {
public:
    TCanvas(int width, int height) : width_(width)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<std::uint32_t*>(bits);
        dc_.Reset(CreateCompatibleDC(nullptr));
        old_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
    ~TCanvas() { SelectObject(dc_.Get(), old_); }

    HDC DC() const { return dc_.Get(); }
    COLORREF Pixel(int x, int y) const
    {
        GdiFlush();
        const std::uint32_t v = bits_[y * width_ + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    void Fill(const RECT& area, COLORREF colour)
    {
        TOwnedBrush brush(CreateSolidBrush(colour));
        FillRect(dc_.Get(), &area, brush.Get());
    }

private:
    int width_;
    TOwnedBitmap bitmap_;
    TOwnedMemoryDC dc_;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

constexpr COLORREF Magenta = RGB(255, 0, 255);

TEST(FrameRegion, PixelsOfEveryWindowSize)
{
    for (SIZE size : WindowSizes) {
        TOwnedRegion region = CreateFrameRegion(size.cx, size.cy);
        ASSERT_TRUE(region) << SizeName(size);
        int mismatches = 0;
        for (int y = -1; y <= size.cy; ++y)
            for (int x = -1; x <= size.cx; ++x) {
                const bool inside = PtInRegion(region.Get(), x, y) != FALSE;
                const bool expected =
                    x >= 0 && y >= 0 && x < size.cx && y < size.cy && ExpectedInside(x, y, size.cx, size.cy);
                if (inside != expected && ++mismatches <= 5)
                    ADD_FAILURE() << SizeName(size) << " pixel " << x << "," << y << " inside " << inside;
            }
        const int w = size.cx;
        const int h = size.cy;
        EXPECT_TRUE(PtInRegion(region.Get(), w - 1, h - 1)) << SizeName(size);
        EXPECT_FALSE(PtInRegion(region.Get(), 0, 0)) << SizeName(size);
        EXPECT_FALSE(PtInRegion(region.Get(), w - 1, 0)) << SizeName(size);
        EXPECT_FALSE(PtInRegion(region.Get(), 0, h - 1)) << SizeName(size);
    }
}

TEST(FrameRegion, ShapeWindowHandsTheRegionToTheWindow)
{
    for (SIZE size : WindowSizes) {
        TOwnedWindow window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, size.cx, size.cy, nullptr, nullptr,
                                            GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(window);
        ShapeWindow(window.Get(), size.cx, size.cy);
        TOwnedRegion actual(CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(GetWindowRgn(window.Get(), actual.Get()), ERROR) << SizeName(size);
        TOwnedRegion expected = CreateFrameRegion(size.cx, size.cy);
        EXPECT_TRUE(EqualRgn(actual.Get(), expected.Get())) << SizeName(size);
    }
}

// The frame pieces are magenta exactly where the region clips the window, and draw
// the border and shadow colours along the edges.
TEST(FramePieces, MagentaExactlyWhereTheRegionClips)
{
    TWindowFrame frame;
    for (SIZE size : WindowSizes) {
        const int w = size.cx;
        const int h = size.cy;
        TCanvas canvas(w, h);
        frame.Paint(canvas.DC(), w, h);
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool magenta = canvas.Pixel(x, y) == Magenta;
                if (magenta == ExpectedInside(x, y, w, h) && ++mismatches <= 5)
                    ADD_FAILURE() << SizeName(size) << " pixel " << x << "," << y << " magenta " << magenta;
            }
        EXPECT_EQ(canvas.Pixel(w / 2, 0), RGB(170, 170, 170));
        EXPECT_EQ(canvas.Pixel(w / 2, 1), RGB(249, 249, 249));
        EXPECT_EQ(canvas.Pixel(w / 2, 21), RGB(202, 202, 202));
        EXPECT_EQ(canvas.Pixel(w / 2, 22), RGB(170, 170, 170));
        EXPECT_EQ(canvas.Pixel(w / 2, 23), BodyColour);
        EXPECT_EQ(canvas.Pixel(w / 2, h / 2), BodyColour);
        EXPECT_EQ(canvas.Pixel(0, h / 2), RGB(205, 204, 204));
        const COLORREF shadow[] = {RGB(205, 204, 204), RGB(106, 106, 106), RGB(155, 155, 155), RGB(213, 213, 213)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(canvas.Pixel(w - 4 + i, h / 2), shadow[i]) << SizeName(size) << " right column " << i;
            EXPECT_EQ(canvas.Pixel(w / 2, h - 4 + i), shadow[i]) << SizeName(size) << " bottom row " << i;
        }
        EXPECT_EQ(canvas.Pixel(w - 1, h - 1), shadow[3]);
    }
}

TEST(FramePieces, TitleIsCentredInTheLabel)
{
    TWindowFrame frame;
    TCanvas canvas(300, 30);
    canvas.Fill(RECT{0, 0, 300, 30}, BodyColour);
    frame.PaintTitle(canvas.DC(), 0, 300, u"About");
    int left = 300;
    int right = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 300; ++x)
            if (canvas.Pixel(x, y) != BodyColour) {
                EXPECT_LT(y, TitleLabelHeight);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, 150.0, 2.0);
}

TEST(PanelFrames, PreviewCornersLetThePictureShowAtTheirSeeThroughPixel)
{
    TPanelFrames frames;
    TCanvas canvas(MainWindowSize.cx, MainWindowSize.cy);
    canvas.Fill(RECT{0, 0, MainWindowSize.cx, MainWindowSize.cy}, BodyColour);
    frames.PaintListFrame(canvas.DC());
    frames.PaintPreviewBackground(canvas.DC());
    EXPECT_EQ(canvas.Pixel(100, 100), RGB(255, 255, 255)) << "inside the list frame";
    EXPECT_EQ(canvas.Pixel(100, 40), RGB(187, 187, 187)) << "list frame outline";
    EXPECT_EQ(canvas.Pixel(16, 40), BodyColour) << "rounded list frame corner";
    EXPECT_EQ(canvas.Pixel(100, 274), RGB(0, 0, 0)) << "black preview frame";
    EXPECT_EQ(canvas.Pixel(100, 276), RGB(229, 229, 229)) << "top of the preview gradient";
    EXPECT_EQ(canvas.Pixel(100, 276 + 147), RGB(255, 255, 255)) << "bottom of the preview gradient";

    const COLORREF picture = RGB(10, 200, 30);
    canvas.Fill(TPanelFrames::PreviewBox, picture);
    frames.PaintPreviewCorners(canvas.DC());
    // Innermost pixel of each corner piece shows the picture; the rest of the picture's
    // corner is covered by the frame.
    EXPECT_EQ(canvas.Pixel(21, 277), picture);
    EXPECT_EQ(canvas.Pixel(20, 276), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(203, 277), picture);
    EXPECT_EQ(canvas.Pixel(21, 422), picture);
    EXPECT_EQ(canvas.Pixel(203, 422), picture);
    EXPECT_EQ(canvas.Pixel(16, 272), BodyColour);
    EXPECT_EQ(canvas.Pixel(100, 300), picture);
}

TEST(SkinPictures, ButtonImagesAndIconsLoad)
{
    TOwnedImageList images = LoadButtonImages();
    ASSERT_TRUE(images);
    EXPECT_EQ(ImageList_GetImageCount(images.Get()), 3);
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images.Get(), &width, &height);
    EXPECT_EQ(width, 112);
    EXPECT_EQ(height, 27);

    const std::vector<std::pair<TSkinButton, SIZE>> buttons = {
        {TSkinButton::Help, {15, 15}}, {TSkinButton::Close, {15, 15}}, {TSkinButton::ChangeNow, {182, 27}}};
    for (const auto& [which, size] : buttons) {
        TMyButton button;
        LoadButtonPictures(button, which);
        button.SetAutoSize(true);
        EXPECT_EQ(button.Width(), size.cx + 1);
        EXPECT_EQ(button.Height(), size.cy + 1);
        EXPECT_NE(button.BtnHiLited(), nullptr);
        EXPECT_NE(button.BtnPressed(), nullptr);
    }

    for (int size : {16, 32, 48, 256}) {
        TOwnedIcon icon = LoadProgramIcon(size);
        EXPECT_TRUE(icon) << size;
    }
    TOwnedBitmap logo = LoadLogoPicture();
    ASSERT_TRUE(logo);
    BITMAP info{};
    GetObjectW(logo.Get(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 125);
    EXPECT_EQ(info.bmHeight, 125);
}

// A secondary window: its top 21 rows answer as the caption.
LRESULT CALLBACK SecondaryProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCHITTEST)
        return TitleStripHitTest(window, lParam, DefWindowProcW(window, message, wParam, lParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(TitleStrip, SecondaryWindowMovesByItsTop21Rows)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &SecondaryProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TapistroFrameTestWindow";
    RegisterClassW(&windowClass);
    TOwnedWindow window(CreateWindowExW(0, L"TapistroFrameTestWindow", L"", WS_POPUP | WS_VISIBLE, 100, 120,
                                        InformationWindowSize.cx, InformationWindowSize.cy, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(window);
    ShapeWindow(window.Get(), InformationWindowSize.cx, InformationWindowSize.cy);
    RECT area{};
    GetWindowRect(window.Get(), &area);
    auto hit = [&](int x, int y) {
        return SendMessageW(window.Get(), WM_NCHITTEST, 0, MAKELPARAM(area.left + x, area.top + y));
    };
    EXPECT_EQ(hit(100, 0), HTCAPTION);
    EXPECT_EQ(hit(100, 20), HTCAPTION);
    EXPECT_EQ(hit(100, 21), HTCLIENT);
    EXPECT_EQ(hit(100, 23), HTCLIENT);
    EXPECT_EQ(hit(5, 100), HTCLIENT);
    EXPECT_EQ(hit(InformationWindowSize.cx - 2, 10), HTCAPTION);
}

}  // namespace
}  // namespace tapistro
