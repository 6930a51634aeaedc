#include <windowsx.h>

#include "skin/MyButton.h"

namespace tapistro {

namespace {

POINT MessagePoint(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

}  // namespace

void TButtonSet::Attach(HWND parent) noexcept
{
    parent_ = parent;
    for (TMyButton* button : buttons_)
        button->Attach(parent);
}

void TButtonSet::Add(TMyButton& button)
{
    button.Attach(parent_);
    buttons_.push_back(&button);
}

void TButtonSet::Paint(HDC dc) const
{
    for (const TMyButton* button : buttons_)
        if (button->Visible()) button->Paint(dc);
}

void TButtonSet::SetDpi(int dpi)
{
    for (TMyButton* button : buttons_)
        button->SetDpi(dpi);
}

TMyButton* TButtonSet::ButtonAt(POINT clientPoint, bool enabledOnly) const
{
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        TMyButton* button = *it;
        if (!button->Visible() || (enabledOnly && !button->Enabled())) continue;
        const RECT area = button->BoundsRect();
        if (PtInRect(&area, clientPoint)) return button;
    }
    return nullptr;
}

// Enter and leave follow the button under the pointer; while a button holds the
// mouse they concern that button only.
void TButtonSet::TrackPointer(POINT point)
{
    TMyButton* under = ButtonAt(point, false);
    if (captured_ != nullptr && under != captured_) under = nullptr;
    SetHovered(under);
    if (!leaveTracked_ && parent_ != nullptr) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, parent_, 0};
        leaveTracked_ = TrackMouseEvent(&track) != FALSE;
    }
}

void TButtonSet::SetHovered(TMyButton* button)
{
    if (button == hovered_) return;
    TMyButton* old = hovered_;
    hovered_ = button;
    if (old != nullptr) old->MouseLeave();
    if (button != nullptr) button->MouseEnter();
}

bool TButtonSet::ButtonDown(TMouseButton which, POINT point, bool doubleClick)
{
    TMyButton* button = captured_ != nullptr ? captured_ : ButtonAt(point, true);
    if (button == nullptr) return false;
    if (captured_ == nullptr) {
        captured_ = button;
        captureButton_ = which;
        SetCapture(parent_);
    }
    button->MouseDown(which, point.x - button->Left(), point.y - button->Top(), doubleClick);
    return true;
}

bool TButtonSet::ButtonUp(TMouseButton which, POINT point)
{
    TMyButton* button = captured_;
    if (button == nullptr) return false;
    if (which == captureButton_) EndCapture();
    button->MouseUp(which, point.x - button->Left(), point.y - button->Top());
    TrackPointer(point);
    return true;
}

void TButtonSet::EndCapture()
{
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED must not cancel the press.
    captured_ = nullptr;
    leaveTracked_ = false;
    if (GetCapture() == parent_) ReleaseCapture();
}

bool TButtonSet::HandleMouseMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        const POINT point = MessagePoint(lParam);
        TrackPointer(point);
        TMyButton* target = captured_ != nullptr ? captured_ : ButtonAt(point, true);
        if (target != nullptr) target->MouseMove(point.x - target->Left(), point.y - target->Top());
        return captured_ != nullptr;
    }
    case WM_MOUSELEAVE:
        leaveTracked_ = false;
        if (captured_ == nullptr) SetHovered(nullptr);
        return false;
    case WM_LBUTTONDOWN:
        return ButtonDown(TMouseButton::mbLeft, MessagePoint(lParam), false);
    case WM_LBUTTONDBLCLK:
        return ButtonDown(TMouseButton::mbLeft, MessagePoint(lParam), true);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return ButtonDown(TMouseButton::mbRight, MessagePoint(lParam), false);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return ButtonDown(TMouseButton::mbMiddle, MessagePoint(lParam), false);
    case WM_LBUTTONUP:
        return ButtonUp(TMouseButton::mbLeft, MessagePoint(lParam));
    case WM_RBUTTONUP:
        return ButtonUp(TMouseButton::mbRight, MessagePoint(lParam));
    case WM_MBUTTONUP:
        return ButtonUp(TMouseButton::mbMiddle, MessagePoint(lParam));
    case WM_CAPTURECHANGED:
        if (captured_ != nullptr && reinterpret_cast<HWND>(lParam) != parent_) {
            TMyButton* button = captured_;
            captured_ = nullptr;
            leaveTracked_ = false;
            button->CancelPress();
            hovered_ = nullptr;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace tapistro
