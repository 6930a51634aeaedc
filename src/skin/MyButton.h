// TMyButton, the push button of every window: a windowless control painted on its
// parent's surface with a picture per visual state and a one-line caption.
//
// The parent window owns a TButtonSet, adds its buttons to it, hands it its mouse
// messages (WM_MOUSEMOVE, WM_MOUSELEAVE, the button down/up/double-click messages and
// WM_CAPTURECHANGED) and calls its Paint from WM_PAINT after drawing its own
// background. A message that the set takes (HandleMouseMessage gives true) must not be
// processed further by the window: a press on a button is not a press on whatever lies
// beneath it. Register the window class with CS_DBLCLKS: the second press of a
// double-click then shows the button pressed without raising a second click.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/ButtonLogic.h"
#include "win/Win32Handles.h"

namespace tapistro {

struct TFontSpec {
    std::u16string Face = u"Tahoma";
    int PixelHeight = 11;  // character height (8 points at 96 dpi, never scaled with the DPI)
    bool Bold = false;
    COLORREF Color = RGB(0, 0, 0);
};

OwnedFont MakeFont(const TFontSpec& spec);

class TMyButton {
public:
    // Sender, and the pointer's position in the button's coordinates.
    using TMyNotifyEvent = std::function<void(TMyButton& sender, int x, int y)>;

    TMyButton();
    TMyButton(const TMyButton&) = delete;
    TMyButton& operator=(const TMyButton&) = delete;

    // Place on the parent, in its client pixels.
    void SetBounds(int left, int top, int width, int height);
    RECT BoundsRect() const;
    int Left() const noexcept { return FLeft; }
    int Top() const noexcept { return FTop; }
    int Width() const noexcept { return FWidth; }
    int Height() const noexcept { return FHeight; }

    bool Visible() const noexcept { return FVisible; }
    void SetVisible(bool visible);
    // A disabled button draws as an enabled one and still highlights under the
    // pointer, but takes no presses and raises no click.
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool enabled) noexcept { FEnabled = enabled; }

    TAlignment Alignment() const noexcept { return FAlignment; }
    void SetAlignment(TAlignment alignment) noexcept { FAlignment = alignment; }

    // The button keeps its own copy of each picture; an empty (null) picture draws nothing.
    void SetBtnASimple(HBITMAP picture);
    void SetBtnHiLited(HBITMAP picture);
    void SetBtnPressed(HBITMAP picture);
    HBITMAP BtnASimple() const noexcept { return FBtnASimple.Get(); }
    HBITMAP BtnHiLited() const noexcept { return FBtnHiLited.Get(); }
    HBITMAP BtnPressed() const noexcept { return FBtnPressed.Get(); }

    int IndentX() const noexcept { return FIndentX; }
    int IndentY() const noexcept { return FIndentY; }
    void SetIndentX(int indent);
    void SetIndentY(int indent);

    int IndexASimple() const noexcept { return FIndexASimple; }
    int IndexHiLited() const noexcept { return FIndexHiLited; }
    int IndexPressed() const noexcept { return FIndexPressed; }
    void SetIndexASimple(int index) noexcept { FIndexASimple = index; }
    void SetIndexHiLited(int index) noexcept { FIndexHiLited = index; }
    void SetIndexPressed(int index) noexcept { FIndexPressed = index; }

    // Not owned: the list must outlive the button. When set, the three pictures are
    // ignored and the three indexes used.
    HIMAGELIST ImageList() const noexcept { return FImageList; }
    void SetImageList(HIMAGELIST list) noexcept { FImageList = list; }

    const std::u16string& Caption() const noexcept { return FCaption; }
    void SetCaption(std::u16string caption);

    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool autoSize);

    bool CutBigLines() const noexcept { return FCutBigLines; }
    void SetCutBigLines(bool cut) noexcept { FCutBigLines = cut; }

    const TFontSpec& Font() const noexcept { return FFont; }
    void SetFont(const TFontSpec& font);

    const std::u16string& Hint() const noexcept { return FHint; }
    void SetHint(std::u16string hint) { FHint = std::move(hint); }

    TMyNotifyEvent OnClick;

    TMouseState State() const noexcept { return FBehaviour.State(); }

    // Draws the button at its place on a DC in the parent's client coordinates,
    // clipped to its own rectangle.
    void Paint(HDC dc) const;
    // Draws the caption (offset 0, or 1 when pressed) in the button's font; `dc` as for Paint.
    void DrawCaption(HDC dc, int offset) const;
    // Where the caption would go, measured with the button's font.
    TCaptionPlacement CaptionPlacement(int offset) const;

    // Mouse notifications from the parent's TButtonSet, in the button's own coordinates.
    void MouseEnter();
    void MouseLeave();
    void MouseDown(TMouseButton button, int x, int y, bool doubleClick = false);
    void MouseMove(int x, int y);
    // Runs Click first when the release makes one, then sets the state from the pointer.
    void MouseUp(TMouseButton button, int x, int y);
    // A press that ended without a release (the mouse capture went elsewhere).
    void CancelPress();
    void Click(int x, int y);

private:
    friend class TButtonSet;
    void Attach(HWND parent) noexcept { FParent = parent; }
    // Repaints the button's area of the parent now (state changes and the setters that
    // say so); does nothing before the button has a parent.
    void Repaint() const;
    void DrawPicture(HDC dc, HBITMAP picture, int index) const;
    TCaptionPlacement PlaceCaptionOn(HDC dc, int offset) const;
    void SetPicture(OwnedBitmap& target, HBITMAP picture);

    HWND FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 100;
    int FHeight = 100;
    bool FVisible = true;
    bool FEnabled = true;
    TAlignment FAlignment = taCenter;
    OwnedBitmap FBtnASimple;
    OwnedBitmap FBtnHiLited;
    OwnedBitmap FBtnPressed;
    int FIndentX = 0;
    int FIndentY = 0;
    int FIndexASimple = 0;
    int FIndexHiLited = 0;
    int FIndexPressed = 0;
    HIMAGELIST FImageList = nullptr;
    std::u16string FCaption;
    bool FAutoSize = false;
    bool FCutBigLines = false;
    TFontSpec FFont;
    OwnedFont FFontHandle;
    std::u16string FHint;
    TButtonBehaviour FBehaviour;
    mutable bool FPainting = false;
};

// The buttons of one window: routes the window's mouse messages to them and paints them.
class TButtonSet {
public:
    TButtonSet() = default;
    TButtonSet(const TButtonSet&) = delete;
    TButtonSet& operator=(const TButtonSet&) = delete;

    // The window the buttons are painted on; set before the first message.
    void Attach(HWND parent) noexcept;
    // Buttons are not owned; a later button lies above an earlier one.
    void Add(TMyButton& button);

    // Call from the window procedure for WM_MOUSEMOVE, WM_MOUSELEAVE, WM_[LRM]BUTTONDOWN,
    // WM_[LRM]BUTTONDBLCLK, WM_[LRM]BUTTONUP and WM_CAPTURECHANGED. True when a button
    // took the message; the window then answers 0 and does nothing else with it.
    bool HandleMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Paints every visible button, in the order they were added.
    void Paint(HDC dc) const;

    // The topmost visible button under a point of the parent's client area.
    TMyButton* ButtonAt(POINT clientPoint, bool enabledOnly) const;

private:
    void TrackPointer(POINT point);
    void SetHovered(TMyButton* button);
    bool ButtonDown(TMouseButton which, POINT point, bool doubleClick);
    bool ButtonUp(TMouseButton which, POINT point);
    void EndCapture();

    HWND FParent = nullptr;
    std::vector<TMyButton*> FButtons;
    TMyButton* FHovered = nullptr;
    TMyButton* FCaptured = nullptr;
    TMouseButton FCaptureButton = TMouseButton::mbLeft;
    bool FLeaveTracked = false;
};

}  // namespace tapistro
