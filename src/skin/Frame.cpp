#include "skin/Frame.h"

#include <windowsx.h>

#include <array>

#include "win/GdiHelpers.h"

namespace tapistro {

namespace {

// Rectangles (left, top, right, bottom) taken off the window: the clipped top-left,
// bottom-left and top-right corners.
std::array<RECT, 11> CornerCuts(int width, int height)
{
    const int w = width;
    const int h = height;
    return {{
        {0, 0, 2, 2},
        {0, 0, 4, 1},
        {0, 0, 1, 4},
        {0, h - 2, 2, h},
        {0, h - 1, 3, h},
        {0, h - 3, 1, h},
        {w - 7, 0, w, 1},
        {w - 5, 1, w, 2},
        {w - 4, 2, w, 4},
        {w - 2, 4, w, 5},
        {w - 1, 5, w, 7},
    }};
}

HINSTANCE ProgramModule()
{
    return GetModuleHandleW(nullptr);
}

// Draws the whole picture into (x, y, width, height), stretched when the sizes differ.
void DrawPiece(HDC dc, HBITMAP picture, int x, int y, int width, int height)
{
    if (picture == nullptr || width <= 0 || height <= 0) return;
    OwnedMemoryDC source(CreateCompatibleDC(dc));
    if (!source) return;
    SelectGuard select(source.Get(), picture);
    const SIZE size = BitmapSize(picture);
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, x, y, width, height, source.Get(), 0, 0, size.cx, size.cy, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

void DrawPiece(HDC dc, HBITMAP picture, int x, int y)
{
    const SIZE size = BitmapSize(picture);
    DrawPiece(dc, picture, x, y, size.cx, size.cy);
}

void DrawTransparentPiece(HDC dc, HBITMAP picture, int x, int y, COLORREF transparent)
{
    if (picture == nullptr) return;
    OwnedMemoryDC source(CreateCompatibleDC(dc));
    if (!source) return;
    SelectGuard select(source.Get(), picture);
    const SIZE size = BitmapSize(picture);
    GdiTransparentBlt(dc, x, y, size.cx, size.cy, source.Get(), 0, 0, size.cx, size.cy, transparent);
}

// A shape control: a one-pixel outline around a filled rectangle.
void DrawOutlinedRect(HDC dc, const RECT& area, COLORREF outline, COLORREF fill)
{
    OwnedPen pen(CreatePen(PS_SOLID, 1, outline));
    OwnedBrush brush(CreateSolidBrush(fill));
    SelectGuard selectPen(dc, pen.Get());
    SelectGuard selectBrush(dc, brush.Get());
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
}

constexpr COLORREF PanelOutline = RGB(187, 187, 187);

}  // namespace

OwnedRegion CreateFrameRegion(int width, int height)
{
    OwnedRegion region(CreateRectRgn(0, 0, width, height));
    for (const RECT& cut : CornerCuts(width, height)) {
        OwnedRegion piece(CreateRectRgn(cut.left, cut.top, cut.right, cut.bottom));
        CombineRgn(region.Get(), region.Get(), piece.Get(), RGN_DIFF);
    }
    return region;
}

void ShapeWindow(HWND window, int width, int height)
{
    OwnedRegion region = CreateFrameRegion(width, height);
    // On success the window owns the region; on failure it stays ours to free.
    if (SetWindowRgn(window, region.Get(), TRUE) != 0) region.Release();
}

void MoveByTitleStrip(HWND window)
{
    constexpr WPARAM MoveByCaption = SC_MOVE | HTCAPTION;
    ReleaseCapture();
    SendMessageW(window, WM_SYSCOMMAND, MoveByCaption, 0);
}

LRESULT TitleStripHitTest(HWND window, LPARAM lParam, LRESULT defaultAnswer)
{
    RECT area{};
    if (!GetWindowRect(window, &area)) return defaultAnswer;
    return GET_Y_LPARAM(lParam) < area.top + CaptionRows ? HTCAPTION : defaultAnswer;
}

OwnedFont CreateBodyFont(bool bold)
{
    TFontSpec spec;
    spec.Bold = bold;
    return MakeFont(spec);
}

TWindowFrame::TWindowFrame()
    : decor01_(LoadResourcePicture(L"DECOR01")), decor02_(LoadResourcePicture(L"DECOR02")),
      decor03_(LoadResourcePicture(L"DECOR03")), decor04_(LoadResourcePicture(L"DECOR04")),
      decor05_(LoadResourcePicture(L"DECOR05")), decor06_(LoadResourcePicture(L"DECOR06")),
      decor07_(LoadResourcePicture(L"DECOR07")), decor08_(LoadResourcePicture(L"DECOR08")),
      titleFont_(CreateBodyFont(true))
{
}

void TWindowFrame::Paint(HDC dc, int width, int height) const
{
    OwnedBrush body(CreateSolidBrush(BodyColour));
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, body.Get());

    const int sideHeight = height - 4 - TitleStripHeight;
    DrawPiece(dc, decor02_.Get(), 0, 0, width, TitleStripHeight);
    DrawPiece(dc, decor04_.Get(), 0, TitleStripHeight, 1, sideHeight);
    DrawPiece(dc, decor05_.Get(), width - 4, TitleStripHeight, 4, sideHeight);
    DrawPiece(dc, decor07_.Get(), 0, height - 4, width, 4);
    DrawPiece(dc, decor01_.Get(), 0, 0);
    DrawPiece(dc, decor03_.Get(), width - 8, 0);
    DrawPiece(dc, decor06_.Get(), 0, height - 4);
    DrawPiece(dc, decor08_.Get(), width - 4, height - 4);
}

void TWindowFrame::PaintTitle(HDC dc, int left, int width, std::u16string_view title) const
{
    SavedDCState saved(dc);
    SelectObject(dc, titleFont_.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT label{left, 0, left + width, TitleLabelHeight};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(title.data()), static_cast<int>(title.size()), &label,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

TPanelFrames::TPanelFrames()
    : decor10_(LoadResourcePicture(L"DECOR10")), decor11_(LoadResourcePicture(L"DECOR11")),
      decor12_(LoadResourcePicture(L"DECOR12")), decor13_(LoadResourcePicture(L"DECOR13")),
      decor16_(LoadResourcePicture(L"DECOR16")), decor17_(LoadResourcePicture(L"DECOR17")),
      decor18_(LoadResourcePicture(L"DECOR18")), decor19_(LoadResourcePicture(L"DECOR19")),
      decor20_(LoadResourcePicture(L"DECOR20"))
{
}

void TPanelFrames::PaintListFrame(HDC dc) const
{
    DrawOutlinedRect(dc, ListFrame, PanelOutline, RGB(255, 255, 255));
    DrawPiece(dc, decor10_.Get(), 16, 40);
    DrawPiece(dc, decor11_.Get(), 205, 40);
    DrawPiece(dc, decor12_.Get(), 16, 245);
    DrawPiece(dc, decor13_.Get(), 205, 245);
}

void TPanelFrames::PaintPreviewBackground(HDC dc) const
{
    DrawOutlinedRect(dc, PreviewFrame, PanelOutline, RGB(0, 0, 0));
    DrawOutlinedRect(dc, PreviewBox, PanelOutline, RGB(255, 255, 255));
    DrawPiece(dc, decor20_.Get(), PreviewBox.left, PreviewBox.top, PreviewBox.right - PreviewBox.left,
              PreviewBox.bottom - PreviewBox.top);
}

void TPanelFrames::PaintPreviewCorners(HDC dc) const
{
    DrawTransparentPiece(dc, decor16_.Get(), 16, 272, PreviewCornerTransparentColour);
    DrawTransparentPiece(dc, decor17_.Get(), 203, 272, PreviewCornerTransparentColour);
    DrawTransparentPiece(dc, decor18_.Get(), 16, 422, PreviewCornerTransparentColour);
    DrawTransparentPiece(dc, decor19_.Get(), 203, 422, PreviewCornerTransparentColour);
}

OwnedImageList LoadButtonImages()
{
    constexpr int width = 112;
    constexpr int height = 27;
    OwnedImageList list(ImageList_Create(width, height, ILC_COLOR24, 3, 0));
    OwnedBitmap strip = LoadResourcePicture(L"BTN112X27");
    if (list && strip) ImageList_Add(list.Get(), strip.Get(), nullptr);
    return list;
}

void LoadButtonPictures(TMyButton& button, TSkinButton which)
{
    struct Names {
        const wchar_t* Simple;
        const wchar_t* HiLited;
        const wchar_t* Pressed;
    };
    Names names{};
    switch (which) {
    case TSkinButton::Help:
        names = {L"HELPBTN0", L"HELPBTN1", L"HELPBTN2"};
        break;
    case TSkinButton::Close:
        names = {L"CLOSEBTN0", L"CLOSEBTN1", L"CLOSEBTN2"};
        break;
    case TSkinButton::ChangeNow:
        names = {L"CHANGENOWBTN0", L"CHANGENOWBTN1", L"CHANGENOWBTN2"};
        break;
    }
    button.SetBtnASimple(LoadResourcePicture(names.Simple).Get());
    button.SetBtnHiLited(LoadResourcePicture(names.HiLited).Get());
    button.SetBtnPressed(LoadResourcePicture(names.Pressed).Get());
}

OwnedIcon LoadProgramIcon(int size)
{
    return OwnedIcon(static_cast<HICON>(LoadImageW(ProgramModule(), L"MAINICON", IMAGE_ICON, size, size, 0)));
}

OwnedBitmap LoadLogoPicture()
{
    return LoadResourcePicture(L"LOGO");
}

}  // namespace tapistro
