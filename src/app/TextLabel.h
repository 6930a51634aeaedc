// A windowless text label painted on its parent's surface, as the check boxes' captions
// and the other texts of the main window are. It takes clicks through its parent.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace tapistro {

class TTextLabel {
public:
    // Format bits of DrawTextW (DT_CENTER, DT_VCENTER ...); DT_SINGLELINE is added.
    TTextLabel(RECT bounds, UINT format, COLORREF colour);

    // Sized to their text from the top-left corner (AutoSize), as the check boxes' labels.
    static TTextLabel AutoSized(int left, int top);

    void SetText(HWND parent, HFONT font, std::u16string text);
    const std::u16string& Text() const { return FText; }
    const RECT& Bounds() const { return FBounds; }

    // A disabled label draws greyed and takes no clicks.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(HWND parent, bool enabled);

    void Paint(HDC dc, HFONT font) const;
    bool Contains(POINT clientPoint) const;

    std::function<void()> OnClick;

private:
    void Invalidate(HWND parent) const;

    RECT FBounds;
    UINT FFormat;
    COLORREF FColour;
    bool FAutoSize = false;
    bool FEnabled = true;
    std::u16string FText;
};

}  // namespace tapistro
