// The main window's keyboard: the keys of the window's table act wherever the focus is
// (the window, its check boxes, the minutes box, the placement box, the list), and Tab
// walks the controls in their order.
#include <algorithm>

#include <windowsx.h>

#include "app/MainForm.h"
#include "win/ErrorReport.h"

namespace tapistro {

namespace {
constexpr UINT_PTR kKeySubclassId = 1;
}

void TMainForm::HookControlKeys(HWND control)
{
    SetWindowSubclass(control, &TMainForm::ControlKeyProc, kKeySubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK TMainForm::ControlKeyProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR form)
{
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &TMainForm::ControlKeyProc, kKeySubclassId);
        return DefSubclassProc(control, message, wParam, lParam);
    }
    auto* self = reinterpret_cast<TMainForm*>(form);
    bool handled = false;
    LRESULT result = 0;
    if (!RunReportingErrors(self->handle_, self->setup_.reportError,
                            [&] { result = self->ControlKey(control, message, wParam, lParam, handled); }))
        handled = true;
    return handled ? result : DefSubclassProc(control, message, wParam, lParam);
}

LRESULT TMainForm::ControlKey(HWND control, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    switch (message) {
    case WM_SETFOCUS:
        lastFocus_ = control;
        return 0;
    case WM_CHAR:
        handled = wParam == L'\t';
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const unsigned key = static_cast<unsigned>(wParam);
        const TKeyModifiers modifiers = HeldModifiers(message, lParam);
        if (key == VK_TAB && !modifiers.ctrl && !modifiers.alt) {
            MoveFocus(control, modifiers.shift);
            handled = true;
            return 0;
        }
        // An open drop-down list takes Esc for itself.
        if (control == placementBox_ && key == VK_ESCAPE && ComboBox_GetDroppedState(control)) return 0;
        if (control == fileList_) {
            handled = FileListKeyDown(key, modifiers);
            // The list's own Ctrl+A would select all with Shift held too.
            if (key == 'A' && modifiers.ctrl) handled = true;
        } else {
            handled = FormKeyDown(key, modifiers);
        }
        return 0;
    }
    default:
        return 0;
    }
}

TKeyModifiers TMainForm::HeldModifiers(UINT message, LPARAM lParam)
{
    TKeyModifiers modifiers;
    modifiers.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    modifiers.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    modifiers.alt = (GetKeyState(VK_MENU) & 0x8000) != 0 || (message == WM_SYSKEYDOWN && (HIWORD(lParam) & KF_ALTDOWN));
    return modifiers;
}

bool TMainForm::FormKeyDown(unsigned virtualKey, TKeyModifiers modifiers)
{
    const TWindowCommand command = CommandOfKey(virtualKey, modifiers, TKeyPlace::Window);
    RunCommand(command);
    return command != TWindowCommand::None;
}

bool TMainForm::FileListKeyDown(unsigned virtualKey, TKeyModifiers modifiers)
{
    const TWindowCommand command = CommandOfKey(virtualKey, modifiers, TKeyPlace::List);
    RunCommand(command);
    return command != TWindowCommand::None;
}

// Some controls keep Alt+F4 from the system (a drop-down list does), so the window closes
// itself as the system would.
void TMainForm::QuitByKey()
{
    quitting_ = true;
    PostMessageW(handle_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void TMainForm::MoveFocus(HWND from, bool backwards)
{
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), from);
    if (found == tabOrder_.end() || tabOrder_.empty()) return;
    const std::size_t count = tabOrder_.size();
    std::size_t index = static_cast<std::size_t>(found - tabOrder_.begin());
    for (std::size_t step = 1; step < count; ++step) {
        index = backwards ? (index + count - 1) % count : (index + 1) % count;
        if (IsWindowEnabled(tabOrder_[index]) && IsWindowVisible(tabOrder_[index])) {
            SetFocus(tabOrder_[index]);
            return;
        }
    }
}

}  // namespace tapistro
