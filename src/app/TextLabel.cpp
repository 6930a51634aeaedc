/*
 * Draws a line of text on a device context it is given, with no window of its own. Changes to the
 * text or the enabled state only invalidate the label's rectangle; the drawing itself waits for
 * Paint.
 */
#include "app/TextLabel.h"

#include "controls/GdiHelpers.h"
#include "controls/Win32Handles.h"
#include "storage/TextConv.h"

namespace tapistro {

TTextLabel::TTextLabel(RECT bounds, UINT format, COLORREF colour)
    : FBounds(bounds), FFormat(format | DT_SINGLELINE | DT_NOPREFIX), FColour(colour) {}

TTextLabel TTextLabel::AutoSized(int left, int top) {
    // Unclipped: the last glyph may reach a pixel past the measured width.
    TTextLabel label(RECT{left, top, left, top}, DT_LEFT | DT_TOP | DT_NOCLIP, RGB(0, 0, 0));
    label.FAutoSize = true;
    return label;
}

void TTextLabel::SetText(HWND parent, HFONT font, std::u16string text) {
    // The old rectangle is invalidated before the bounds change; otherwise a shorter text could
    // leave the end of the longer one on screen.
    Invalidate(parent);
    FText = std::move(text);
    if (FAutoSize) {
        const SIZE size = SingleLineTextSize(parent, font, FText);
        // The top-left corner stays put: left 10 and a width of 50 give right 60.
        FBounds.right = FBounds.left + size.cx;
        FBounds.bottom = FBounds.top + size.cy;
    }
    Invalidate(parent);
}

void TTextLabel::SetEnabled(HWND parent, bool enabled) {
    if (FEnabled == enabled) return;
    FEnabled = enabled;
    Invalidate(parent);
}

void TTextLabel::Paint(HDC dc, HFONT font) const {
    SelectGuard selectFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, FEnabled ? FColour : GetSysColor(COLOR_GRAYTEXT));
    // DrawTextW takes a writable rectangle, so this const method hands it a copy.
    RECT area = FBounds;
    DrawTextW(dc, AsWide(FText), static_cast<int>(FText.size()), &area, FFormat);
}

bool TTextLabel::Contains(POINT clientPoint) const { return PtInRect(&FBounds, clientPoint) != FALSE; }

void TTextLabel::Invalidate(HWND parent) const {
    if (parent) InvalidateRect(parent, &FBounds, FALSE);
}

}  // namespace tapistro
