#include "app/MainForm.h"

#include <windowsx.h>

#include <utility>

#include "app/MainFormIds.h"
#include "storage/StorageErrors.h"

namespace tapistro {

using namespace main_form;

namespace {

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

TMainForm::TMainForm(MainFormSetup setup)
    : FSetup(std::move(setup)), FEngine(std::make_unique<TWallpaperEngine>(*this)) {}

TMainForm::~TMainForm() {
    if (FHandle) DestroyWindow(FHandle);
}

void TMainForm::Create(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (!GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &TMainForm::WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClass;
        FBigIcon = LoadProgramIcon(32);
        FSmallIcon = LoadProgramIcon(16);
        windowClass.hIcon = FBigIcon.Get();
        windowClass.hIconSm = FSmallIcon.Get();
        RegisterClassExW(&windowClass);
    }
    // A borderless, unscaled window whose client area is the whole window.
    const HWND window = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_ACCEPTFILES, kWindowClass, L"", WS_POPUP | WS_CLIPCHILDREN,
                                        0, 0, MainWindowSize.cx, MainWindowSize.cy, nullptr, nullptr, instance, this);
    if (!window) {
        const DWORD code = GetLastError();
        if (FCreateError) std::rethrow_exception(std::exchange(FCreateError, nullptr));
        throw EOSError(u"Cannot create the main window", code);
    }
    if (!FSetup.StartHidden) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
}

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->FHandle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->FHandle = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->HandleMessage(message, wParam, lParam);
}

// Errors of a handler end the handler, not the program: they are shown and the window
// goes on. A window whose creation failed is no window: the error goes to Create, which
// the entry point reports before the program ends, so a later start finds no instance.
LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        try {
            FormCreate();
            return 0;
        } catch (...) {
            FCreateError = std::current_exception();
            // Not every system sends WM_DESTROY to a window whose creation failed.
            FormDestroy();
            return -1;
        }
    }
    LRESULT result = 0;
    if (RunReportingErrors(FHandle, FSetup.ReportError, [&] { result = Dispatch(message, wParam, lParam); }))
        return result;
    return DefWindowProcW(FHandle, message, wParam, lParam);
}

LRESULT TMainForm::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (FTray && FTray->IsTaskbarCreated(message)) {
        FTray->Add();
        return 0;
    }
    switch (message) {
        case WM_DESTROY:
            FormDestroy();
            return 0;
        case WM_CLOSE:
            FormClose();
            return 0;
        case kChangeAtStartMessage:
            ChangeAtStart();
            return 0;
        case WM_SETFOCUS:
            SetFocus(FLastFocus && IsWindowEnabled(FLastFocus) ? FLastFocus : FFileList);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PaintDC dc(FHandle);
            Paint(dc.Get());
            return 0;
        }
        case WM_PRINTCLIENT:
            Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return ControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
        case WM_CAPTURECHANGED:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            if (FButtonSet.HandleMouseMessage(message, wParam, lParam)) return 0;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (FButtonSet.HandleMouseMessage(message, wParam, lParam)) return 0;
            if (MouseDown(PointOf(lParam), message == WM_LBUTTONDBLCLK)) return 0;
            break;
        case WM_LBUTTONUP:
            if (FButtonSet.HandleMouseMessage(message, wParam, lParam)) return 0;
            if (MouseUp(PointOf(lParam))) return 0;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (FormKeyDown(static_cast<unsigned>(wParam), HeldModifiers(message, lParam))) return 0;
            break;
        case WM_COMMAND:
            Command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return FileListNotify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) == FFileList) {
                ShowFileListMenu(PointOf(lParam));
                return 0;
            }
            break;
        case WM_TIMER:
            switch (wParam) {
                case kChgTimerId: ChgTimerTimer(); return 0;
                case kWaitingChangeTimerId: WaitingChangeTimer(); return 0;
                case TrayIcon::kRetryTimerId: if (FTray) FTray->Retry(); return 0;
                default: break;
            }
            break;
        case WM_DROPFILES:
            FilesDropped(reinterpret_cast<HDROP>(wParam));
            return 0;
        case kTrayMessage:
            return TrayMessage(lParam);
        default:
            break;
    }
    return DefWindowProcW(FHandle, message, wParam, lParam);
}

// Composed off-screen and copied at once, so the overlapping skin pieces do not flicker.
void TMainForm::Paint(HDC dc) const {
    const int width = MainWindowSize.cx;
    const int height = MainWindowSize.cy;
    OwnedMemoryDC buffer(CreateCompatibleDC(dc));
    OwnedBitmap surface(CreateCompatibleBitmap(dc, width, height));
    if (!buffer || !surface) return;
    {
        SelectGuard selectSurface(buffer.Get(), surface.Get());
        FFrame.Paint(buffer.Get(), width, height);
        FFrame.PaintTitle(buffer.Get(), 0, width, FLabels[CaptLabel].Text());
        FPanelFrames.PaintListFrame(buffer.Get());
        PaintPreview(buffer.Get());
        for (std::size_t index = 0; index < FLabels.size(); ++index) {
            if (index == CaptLabel || index == PreviewLabel) continue;
            FLabels[index].Paint(buffer.Get(), FBodyFont.Get());
        }
        FButtonSet.Paint(buffer.Get());
        BitBlt(dc, 0, 0, width, height, buffer.Get(), 0, 0, SRCCOPY);
    }
}

void TMainForm::PaintPreview(HDC dc) const {
    FPanelFrames.PaintPreviewBackground(dc);
    const RECT& box = TPanelFrames::PreviewBox;
    if (FPreview) {
        OwnedMemoryDC source(CreateCompatibleDC(dc));
        SelectGuard selectPreview(source.Get(), FPreview.Get());
        BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, source.Get(), 0, 0, SRCCOPY);
    } else {
        FLabels[PreviewLabel].Paint(dc, FBodyFont.Get());
    }
    FPanelFrames.PaintPreviewCorners(dc);
}

// The title strip moves the window; a label's click is a press and a release on it (the
// second press of a double-click makes no second click).
bool TMainForm::MouseDown(POINT point, bool doubleClick) {
    if (point.y < TitleLabelHeight) {
        CaptMouseDown();
        return true;
    }
    FPressedLabel = -1;
    if (doubleClick) return false;
    for (std::size_t index = 0; index < FLabels.size(); ++index) {
        const TTextLabel& label = FLabels[index];
        if (label.OnClick && label.Enabled() && label.Contains(point)) FPressedLabel = static_cast<int>(index);
    }
    return FPressedLabel >= 0;
}

bool TMainForm::MouseUp(POINT point) {
    const int pressed = std::exchange(FPressedLabel, -1);
    if (pressed < 0) return false;
    const TTextLabel& label = FLabels[static_cast<std::size_t>(pressed)];
    if (label.Enabled() && label.Contains(point)) label.OnClick();
    return true;
}

void TMainForm::CaptMouseDown() { MoveByTitleStrip(FHandle); }

LRESULT TMainForm::ControlColour(HDC dc, HWND control) const {
    // The check boxes and the option fields are white; everything else has the body colour.
    // A disabled minutes box shows greyed.
    const bool box = control == FCheckRandom || control == FCheckRunOnStartup || control == FCheckChgOnStartup ||
                     control == FCheckChgOnTimer;
    const bool field = (control == FEditMinutes || control == FEditPos) && IsWindowEnabled(control);
    const COLORREF colour = box || field ? RGB(255, 255, 255) : BodyColour;
    SetBkColor(dc, colour);
    SetTextColor(dc, RGB(0, 0, 0));
    SetDCBrushColor(dc, colour);
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

}  // namespace tapistro
