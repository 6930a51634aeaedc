#include "app/MainForm.h"

#include <windowsx.h>

#include "app/MainFormIds.h"
#include "storage/FileHelpers.h"

namespace tapistro {

using namespace main_form;

namespace {

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

}  // namespace

TMainForm::TMainForm(TWallpaperEngine& engine, TMainFormSetup setup)
    : TSkinnedWindow(MainWindowSize, setup.reportError), setup_(std::move(setup)), engine_(&engine)
{
    engine_->ShowIn(*this, *this);
}

// Destroyed here rather than by the base, so that FormDestroy runs while this window's
// members are still there. The engine outlives the window and tells it nothing more.
TMainForm::~TMainForm()
{
    if (handle_) DestroyWindow(handle_);
    engine_->ShowNowhere();
}

void TMainForm::Create(HINSTANCE instance)
{
    // The class takes the icons at 96 dpi when this window registers it; the window sets its
    // own for its DPI (SetIcons).
    bigIcon_ = LoadProgramIcon(32);
    smallIcon_ = LoadProgramIcon(16);
    CreateSkinnedWindow(instance, TWindowClass{kWindowClass, bigIcon_.Get(), smallIcon_.Get()},
                        WS_EX_APPWINDOW | WS_EX_ACCEPTFILES, nullptr, u"Cannot create the main window");
    if (!setup_.startHidden) {
        ShowWindow(handle_, SW_SHOW);
        UpdateWindow(handle_);
    }
}

// Before FormCreate starts the first work off the thread.
void TMainForm::StartUiThread()
{
    ui_ = std::make_unique<TUiThread>(handle_, setup_.reportError);
    engine_->UsePoster(ui_->Poster());
}

LRESULT TMainForm::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (tray_ && tray_->IsTaskbarCreated(message)) {
        tray_->Add();
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        StartUiThread();
        FormCreate();
        return 0;
    case WM_DESTROY:
        FormDestroy();
        return 0;
    case WM_CLOSE:
        FormClose();
        return 0;
    case WM_ENDSESSION:
        if (wParam) SessionEnding();
        return 0;
    case WM_SETFOCUS:
        SetFocus(lastFocus_ && IsWindowEnabled(lastFocus_) ? lastFocus_ : fileList_);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return ControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    // The title strip moves the window, on a double-click's second press too.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (PointOf(lParam).y < Scaled(TitleLabelHeight)) {
            DragByTitle();
            return 0;
        }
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
        if (reinterpret_cast<HWND>(wParam) == fileList_) {
            ShowFileListMenu(PointOf(lParam));
            return 0;
        }
        break;
    case WM_TIMER:
        switch (wParam) {
        case kChangeTimerId:
            ChangeTimerTick();
            return 0;
        case kWaitingChangeTimerId:
            WaitingChangeTick();
            return 0;
        case kDisplaySettleTimerId:
            DisplaySettled();
            return 0;
        case TTrayIcon::kRetryTimerId:
            if (tray_) tray_->Retry();
            return 0;
        default:
            break;
        }
        break;
    case WM_DROPFILES:
        FilesDropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    case kTrayMessage:
        return TrayMessage(lParam);
    case WM_HOTKEY:
        HotkeyPressed(wParam);
        return 0;
    // Back from sleep or hibernation: a change that fell due meanwhile comes now.
    case WM_DISPLAYCHANGE:
        DisplayChanged();
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
            engine_->Apply({TApplyRequest::Kind::Resumed});
        return TRUE;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

// Beneath the labels (the parts) and the buttons.
void TMainForm::PaintBackground(HDC dc) const
{
    panelFrames_.PaintListFrame(dc);
    PaintPreview(dc);
}

void TMainForm::PaintPreview(HDC dc) const
{
    panelFrames_.PaintPreviewBackground(dc);
    const RECT box = panelFrames_.PreviewBoxHere();
    if (preview_) {
        TOwnedMemoryDC source(CreateCompatibleDC(dc));
        TSelectGuard selectPreview(source.Get(), preview_.Get());
        BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, source.Get(), 0, 0, SRCCOPY);
    } else {
        labels_[PreviewLabel].Paint(dc, Fonts());
    }
    panelFrames_.PaintPreviewCorners(dc);
}

void TMainForm::DragByTitle()
{
    MoveByTitleStrip(handle_);
}

LRESULT TMainForm::ControlColour(HDC dc, HWND control) const
{
    // The check boxes and the option fields are white; everything else has the body colour.
    // A disabled minutes box shows greyed.
    const bool box = control == runOnStartupBox_ || control == changeOnStartupBox_ || control == changeOnTimerBox_ ||
                     IsOptionBox(control);
    const bool field = (control == minutesBox_ || control == placementBox_) && IsWindowEnabled(control);
    const COLORREF colour = box || field ? RGB(255, 255, 255) : BodyColour;
    SetBkColor(dc, colour);
    SetTextColor(dc, RGB(0, 0, 0));
    SetDCBrushColor(dc, colour);
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

}  // namespace tapistro
