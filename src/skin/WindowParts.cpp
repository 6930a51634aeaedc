#include "skin/WindowParts.h"

#include "skin/Frame.h"
#include "storage/TextConv.h"
#include "win/GdiHelpers.h"

namespace tapistro {

namespace {

OwnedFont UnderlinedCopy(HFONT font)
{
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    description.lfUnderline = TRUE;
    return OwnedFont(CreateFontIndirectW(&description));
}

}  // namespace

TLabelFonts::TLabelFonts()
    : FRegular(CreateBodyFont(false)), FBold(CreateBodyFont(true)), FUnderlined(UnderlinedCopy(FRegular.Get())),
      FBoldUnderlined(UnderlinedCopy(FBold.Get()))
{
}

HFONT TLabelFonts::Get(TLabelFont font) const noexcept
{
    switch (font) {
    case TLabelFont::Bold: return FBold.Get();
    case TLabelFont::Underlined: return FUnderlined.Get();
    case TLabelFont::BoldUnderlined: return FBoldUnderlined.Get();
    case TLabelFont::Regular: break;
    }
    return FRegular.Get();
}

void TWindowPart::SetEnabled(HWND window, bool enabled)
{
    if (FEnabled == enabled)
        return;
    FEnabled = enabled;
    if (window)
        InvalidateRect(window, &FBounds, FALSE);
}

TWindowLabel TWindowLabel::AutoSized(int left, int top, TLabelLook look)
{
    TWindowLabel label(RECT{left, top, left, top}, look);
    label.FAutoSize = true;
    return label;
}

void TWindowLabel::SetText(HWND window, const TLabelFonts& fonts, std::u16string text)
{
    FText = std::move(text);
    if (FAutoSize) {
        const SIZE size = SingleLineTextSize(window, fonts.Get(FLook.Font), FText);
        FBounds.right = FBounds.left + size.cx;
        FBounds.bottom = FBounds.top + size.cy;
    }
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

void TWindowLabel::MoveTo(int left, int top) noexcept
{
    OffsetRect(&FBounds, left - FBounds.left, top - FBounds.top);
}

UINT TWindowLabel::Format() const noexcept
{
    // Clipping is the label's own (see Paint), not DrawText's.
    UINT format = FLook.Alignment | DT_NOPREFIX | DT_NOCLIP;
    format |= FLook.WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
    if (FLook.CentreVertically && !FLook.WordWrap)
        format |= DT_VCENTER;
    return format;
}

RECT TWindowLabel::TextBox(HDC dc, const TLabelFonts& fonts) const
{
    RECT box = FBounds;
    if (!(FLook.WordWrap && FLook.CentreVertically))
        return box;
    // Wrapped lines are measured first and the block moved down by half the room left
    // (up, when the lines need more than the label's height).
    SelectGuard selectFont(dc, fonts.Get(FLook.Font));
    RECT measured = FBounds;
    DrawTextW(dc, AsWide(FText), static_cast<int>(FText.size()), &measured, Format() | DT_CALCRECT);
    const int room = (FBounds.bottom - FBounds.top) - (measured.bottom - measured.top);
    OffsetRect(&box, 0, room / 2);
    return box;
}

void TWindowLabel::Paint(HDC dc, const TLabelFonts& fonts) const
{
    SavedDCState keep(dc);
    // A label sized to its text is not clipped: some fonts draw a pixel or two past the
    // advance width they report, and the last letter would lose its edge.
    if (!FAutoSize)
        IntersectClipRect(dc, FBounds.left, FBounds.top, FBounds.right, FBounds.bottom);
    RECT box = TextBox(dc, fonts);
    SelectObject(dc, fonts.Get(FLook.Font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, FEnabled ? FLook.Colour : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, AsWide(FText), static_cast<int>(FText.size()), &box, Format());
}

TWindowPicture::TWindowPicture(int left, int top, OwnedBitmap picture)
    : TWindowPart(RECT{left, top, left, top}), FPicture(std::move(picture))
{
    const SIZE size = BitmapSize(FPicture.Get());
    FBounds.right = left + size.cx;
    FBounds.bottom = top + size.cy;
}

void TWindowPicture::Paint(HDC dc, const TLabelFonts&) const
{
    if (!FPicture)
        return;
    OwnedMemoryDC source(CreateCompatibleDC(dc));
    SelectGuard selectPicture(source.Get(), FPicture.Get());
    BitBlt(dc, FBounds.left, FBounds.top, FBounds.right - FBounds.left, FBounds.bottom - FBounds.top, source.Get(),
           0, 0, SRCCOPY);
}

void MakeLink(TWindowPart& part, std::function<void()> onClick)
{
    part.HandPointer = true;
    part.OnClick = std::move(onClick);
}

}  // namespace tapistro
