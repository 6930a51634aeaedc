#include "skin/MyButton.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "storage/TextConv.h"
#include "win/GdiHelpers.h"

namespace tapistro {

namespace {

}  // namespace

OwnedFont MakeFont(const TFontSpec& spec)
{
    LOGFONTW font{};
    font.lfHeight = -spec.PixelHeight;
    font.lfWeight = spec.Bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    const std::size_t length = std::min(spec.Face.size(), std::size(font.lfFaceName) - 1);
    spec.Face.copy(reinterpret_cast<char16_t*>(font.lfFaceName), length);
    return OwnedFont(CreateFontIndirectW(&font));
}

TMyButton::TMyButton() : FFontHandle(MakeFont(FFont)) {}

void TMyButton::SetBounds(int left, int top, int width, int height)
{
    Repaint();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Repaint();
}

RECT TMyButton::BoundsRect() const
{
    return RECT{FLeft, FTop, FLeft + FWidth, FTop + FHeight};
}

void TMyButton::SetVisible(bool visible)
{
    if (FVisible == visible)
        return;
    FVisible = visible;
    if (FParent != nullptr) {
        const RECT area = BoundsRect();
        InvalidateRect(FParent, &area, TRUE);
    }
}

void TMyButton::SetPicture(OwnedBitmap& target, HBITMAP picture)
{
    HANDLE copy = picture != nullptr ? CopyImage(picture, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION) : nullptr;
    target.Reset(static_cast<HBITMAP>(copy));
    if (!FPainting)
        Repaint();
}

void TMyButton::SetBtnASimple(HBITMAP picture)
{
    SetPicture(FBtnASimple, picture);
}

void TMyButton::SetBtnHiLited(HBITMAP picture)
{
    SetPicture(FBtnHiLited, picture);
}

void TMyButton::SetBtnPressed(HBITMAP picture)
{
    SetPicture(FBtnPressed, picture);
}

void TMyButton::SetIndentX(int indent)
{
    FIndentX = indent;
    Repaint();
}

void TMyButton::SetIndentY(int indent)
{
    FIndentY = indent;
    Repaint();
}

void TMyButton::SetCaption(std::u16string caption)
{
    FCaption = std::move(caption);
    Repaint();
}

void TMyButton::SetAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    if (!autoSize)
        return;
    const SIZE simple = BitmapSize(FBtnASimple.Get());
    const SIZE hiLited = BitmapSize(FBtnHiLited.Get());
    const SIZE pressed = BitmapSize(FBtnPressed.Get());
    const int width = AutoSizeExtent(simple.cx, hiLited.cx, pressed.cx);
    const int height = AutoSizeExtent(simple.cy, hiLited.cy, pressed.cy);
    SetBounds(FLeft, FTop, width != 0 ? width : FWidth, height != 0 ? height : FHeight);
}

void TMyButton::SetFont(const TFontSpec& font)
{
    FFont = font;
    FFontHandle = MakeFont(FFont);
    Repaint();
}

void TMyButton::Repaint() const
{
    if (FParent == nullptr || !FVisible)
        return;
    const RECT area = BoundsRect();
    InvalidateRect(FParent, &area, TRUE);
    UpdateWindow(FParent);
}

void TMyButton::Paint(HDC dc) const
{
    const bool wasPainting = std::exchange(FPainting, true);
    {
        SavedDCState saved(dc);
        IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
        switch (State()) {
        case msSimple:
            DrawPicture(dc, FBtnASimple.Get(), FIndexASimple);
            break;
        case msHiLited:
            DrawPicture(dc, FBtnHiLited.Get(), FIndexHiLited);
            break;
        case msPressed:
            DrawPicture(dc, FBtnPressed.Get(), FIndexPressed);
            break;
        }
        DrawCaption(dc, State() == msPressed ? 1 : 0);
    }
    FPainting = wasPainting;
}

void TMyButton::DrawPicture(HDC dc, HBITMAP picture, int index) const
{
    if (FImageList != nullptr) {
        ImageList_Draw(FImageList, index, dc, FLeft, FTop, ILD_NORMAL);
        return;
    }
    if (picture == nullptr)
        return;
    const SIZE size = BitmapSize(picture);
    OwnedMemoryDC source(CreateCompatibleDC(dc));
    if (!source)
        return;
    SelectGuard select(source.Get(), picture);
    BitBlt(dc, FLeft, FTop, size.cx, size.cy, source.Get(), 0, 0, SRCCOPY);
}

TCaptionPlacement TMyButton::PlaceCaptionOn(HDC dc, int offset) const
{
    SelectGuard font(dc, FFontHandle.Get());
    const TTextMeasure measure = [dc](std::u16string_view text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                              &size);
        return TTextSize{size.cx, size.cy};
    };
    const TCaptionRules rules{FWidth, FHeight, FAlignment, FIndentX, FIndentY, FCutBigLines};
    return PlaceCaption(FCaption, rules, offset, measure);
}

TCaptionPlacement TMyButton::CaptionPlacement(int offset) const
{
    OwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    return PlaceCaptionOn(dc.Get(), offset);
}

void TMyButton::DrawCaption(HDC dc, int offset) const
{
    const TCaptionPlacement placement = PlaceCaptionOn(dc, offset);
    SavedDCState saved(dc);
    SelectObject(dc, FFontHandle.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, FFont.Color);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(dc, FLeft + placement.X, FTop + placement.Y, AsWide(placement.Text),
             static_cast<int>(placement.Text.size()));
}

void TMyButton::MouseEnter()
{
    if (FBehaviour.MouseEnter())
        Repaint();
}

void TMyButton::MouseLeave()
{
    if (FBehaviour.MouseLeave())
        Repaint();
}

void TMyButton::MouseDown(TMouseButton button, int /*x*/, int /*y*/, bool doubleClick)
{
    if (FBehaviour.MouseDown(button, doubleClick))
        Repaint();
}

void TMyButton::MouseMove(int x, int y)
{
    if (FBehaviour.MouseMove(x, y, FWidth, FHeight))
        Repaint();
}

void TMyButton::MouseUp(TMouseButton button, int x, int y)
{
    if (FBehaviour.Release(button, x, y, FWidth, FHeight))
        Click(x, y);
    if (FBehaviour.MouseUp(x, y, FWidth, FHeight))
        Repaint();
}

void TMyButton::CancelPress()
{
    if (FBehaviour.CancelPress())
        Repaint();
}

void TMyButton::Click(int x, int y)
{
    if (OnClick)
        OnClick(*this, x, y);
}

}  // namespace tapistro
