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
    FParent = parent;
    for (TMyButton* button : FButtons)
        button->Attach(parent);
}

void TButtonSet::Add(TMyButton& button)
{
    button.Attach(FParent);
    FButtons.push_back(&button);
}

void TButtonSet::Paint(HDC dc) const
{
    for (const TMyButton* button : FButtons)
        if (button->Visible())
            button->Paint(dc);
}

TMyButton* TButtonSet::ButtonAt(POINT clientPoint, bool enabledOnly) const
{
    for (auto it = FButtons.rbegin(); it != FButtons.rend(); ++it) {
        TMyButton* button = *it;
        if (!button->Visible() || (enabledOnly && !button->Enabled()))
            continue;
        const RECT area = button->BoundsRect();
        if (PtInRect(&area, clientPoint))
            return button;
    }
    return nullptr;
}

// Enter and leave follow the button under the pointer; while a button holds the
// mouse they concern that button only.
void TButtonSet::TrackPointer(POINT point)
{
    TMyButton* under = ButtonAt(point, false);
    if (FCaptured != nullptr && under != FCaptured)
        under = nullptr;
    SetHovered(under);
    if (!FLeaveTracked && FParent != nullptr) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, FParent, 0};
        FLeaveTracked = TrackMouseEvent(&track) != FALSE;
    }
}

void TButtonSet::SetHovered(TMyButton* button)
{
    if (button == FHovered)
        return;
    TMyButton* old = FHovered;
    FHovered = button;
    if (old != nullptr)
        old->MouseLeave();
    if (button != nullptr)
        button->MouseEnter();
}

bool TButtonSet::ButtonDown(TMouseButton which, POINT point, bool doubleClick)
{
    TMyButton* button = FCaptured != nullptr ? FCaptured : ButtonAt(point, true);
    if (button == nullptr)
        return false;
    if (FCaptured == nullptr) {
        FCaptured = button;
        FCaptureButton = which;
        SetCapture(FParent);
    }
    button->MouseDown(which, point.x - button->Left(), point.y - button->Top(), doubleClick);
    return true;
}

bool TButtonSet::ButtonUp(TMouseButton which, POINT point)
{
    TMyButton* button = FCaptured;
    if (button == nullptr)
        return false;
    if (which == FCaptureButton)
        EndCapture();
    button->MouseUp(which, point.x - button->Left(), point.y - button->Top());
    TrackPointer(point);
    return true;
}

void TButtonSet::EndCapture()
{
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED must not cancel the press.
    FCaptured = nullptr;
    FLeaveTracked = false;
    if (GetCapture() == FParent)
        ReleaseCapture();
}

bool TButtonSet::HandleMouseMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        const POINT point = MessagePoint(lParam);
        TrackPointer(point);
        TMyButton* target = FCaptured != nullptr ? FCaptured : ButtonAt(point, true);
        if (target != nullptr)
            target->MouseMove(point.x - target->Left(), point.y - target->Top());
        return FCaptured != nullptr;
    }
    case WM_MOUSELEAVE:
        FLeaveTracked = false;
        if (FCaptured == nullptr)
            SetHovered(nullptr);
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
        if (FCaptured != nullptr && reinterpret_cast<HWND>(lParam) != FParent) {
            TMyButton* button = FCaptured;
            FCaptured = nullptr;
            FLeaveTracked = false;
            button->CancelPress();
            FHovered = nullptr;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace tapistro
