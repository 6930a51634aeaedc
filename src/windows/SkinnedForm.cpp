#include "windows/SkinnedForm.h"

#include <windowsx.h>
#include <shellapi.h>

#include "storage/StorageErrors.h"
#include "storage/TextConv.h"
#include "windows/Centring.h"

namespace tapistro {

namespace {

constexpr wchar_t kWindowClass[] = L"TapistroSecondaryWindow";

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE ||
           message == WM_CAPTURECHANGED;
}

}  // namespace

TSkinnedForm::TSkinnedForm(TFormOwner owner, SIZE clientSize)
    : FOwner(std::move(owner)), FClientSize(clientSize), FTitleWidth(clientSize.cx)
{
}

TSkinnedForm::~TSkinnedForm()
{
    // Detached first: the window's last messages must not reach a half-destroyed form.
    if (const HWND window = FHandle.Release()) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

void TSkinnedForm::Create(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(instance, kWindowClass, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &TSkinnedForm::WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClass;
        RegisterClassExW(&windowClass);
    }
    const HWND window = CreateWindowExW(0, kWindowClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, FClientSize.cx,
                                        FClientSize.cy, FOwner.MainWindow, nullptr, instance, this);
    if (!window)
        throw EOSError(u"Cannot create a window", GetLastError());
    FButtons.Attach(window);
    FButtons.Add(FOKBtn);
    FormCreate();
}

LRESULT CALLBACK TSkinnedForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TSkinnedForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->FHandle.Reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* form = reinterpret_cast<TSkinnedForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed with its owner at the end of the run: nothing is left to free.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->FHandle.Release();
        form->EndModal();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    const auto handle = [&] { result = form->HandleMessage(message, wParam, lParam); };
    return RunReportingErrors(window, form->FOwner.ReportError, handle) ? result : 0;
}

LRESULT TSkinnedForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = Handle();
    if (IsMouseMessage(message) && FButtons.HandleMouseMessage(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_PAINT:
        PaintBuffered();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return TitleStripHitTest(window, lParam, DefWindowProcW(window, message, wParam, lParam));
    case WM_SETCURSOR:
        if (SetPointer(lParam))
            return TRUE;
        break;
    case WM_LBUTTONDOWN:
        if (PartMouseDown(PointOf(lParam)))
            return 0;
        break;
    case WM_LBUTTONUP:
        if (PartMouseUp(PointOf(lParam)))
            return 0;
        break;
    case WM_CAPTURECHANGED:
        FPressedPart = nullptr;
        break;
    case WM_KEYDOWN:
        if (FormKeyDown(static_cast<unsigned>(wParam)))
            return 0;
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (HBRUSH brush = ControlBackground(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_SETFOCUS:
        if (FocusControl() != window)
            SetFocus(FocusControl());
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TSkinnedForm::Guarded(const std::function<void()>& handler) const noexcept
{
    RunReportingErrors(Handle(), FOwner.ReportError, handler);
}

void TSkinnedForm::OpenLink(const std::u16string& address) const
{
    if (FOwner.OpenLink) {
        FOwner.OpenLink(address);
        return;
    }
    // The shell's answer is not looked at: a missing browser or mail program is the
    // user's system to report.
    ShellExecuteW(Handle(), L"open", AsWide(address), nullptr, nullptr, SW_SHOWNORMAL);
}

bool TSkinnedForm::FormKeyDown(unsigned) { return false; }

HBRUSH TSkinnedForm::ControlBackground(HDC, HWND) { return nullptr; }

void TSkinnedForm::SetTitle(std::u16string title)
{
    FTitle = std::move(title);
    // The system caption keeps the whole title in UTF-16, like every other text.
    SetWindowTextW(Handle(), AsWide(FTitle));
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TSkinnedForm::PlaceTitle(int left, int width) noexcept
{
    FTitleLeft = left;
    FTitleWidth = width;
}

void TSkinnedForm::SetUpOKBtn(int left, int top, std::u16string caption)
{
    FOKBtn.SetBounds(left, top, 112, 27);
    FOKBtn.SetImageList(FOwner.ButtonImages);
    FOKBtn.SetIndexHiLited(1);
    FOKBtn.SetIndexPressed(2);
    TFontSpec bold;
    bold.Bold = true;
    FOKBtn.SetFont(bold);
    FOKBtn.SetCaption(std::move(caption));
    FOKBtn.OnClick = [this](TMyButton&, int, int) { OKBtnClick(); };
}

void TSkinnedForm::AddParts(std::initializer_list<std::reference_wrapper<TWindowPart>> parts)
{
    for (TWindowPart& part : parts)
        FParts.push_back(&part);
}

void TSkinnedForm::SetLabelText(TWindowLabel& label, std::u16string text)
{
    label.SetText(Handle(), FFonts, std::move(text));
}

void TSkinnedForm::CentreOverMainWindow()
{
    RECT mainPlace{};
    RECT mainClient{};
    GetWindowRect(FOwner.MainWindow, &mainPlace);
    GetClientRect(FOwner.MainWindow, &mainClient);
    const int left = CentredEdge(mainPlace.left, mainClient.right, FClientSize.cx);
    const int top = CentredEdge(mainPlace.top, mainClient.bottom, FClientSize.cy);
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TSkinnedForm::CentreOnScreen()
{
    // The whole primary screen, task bar included.
    const int left = CentredEdge(0, GetSystemMetrics(SM_CXSCREEN), FClientSize.cx);
    const int top = CentredEdge(0, GetSystemMetrics(SM_CYSCREEN), FClientSize.cy);
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TSkinnedForm::FocusControl() const { return Handle(); }

void TSkinnedForm::ShowModal()
{
    const HWND window = Handle();
    if (!window || FModal)
        return;
    FormShow();
    const HWND owner = FOwner.MainWindow;
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    FModal = true;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(FocusControl());
    MSG message{};
    while (FModal) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: leave the quit request for the main loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    FModal = false;
    // The owner gets its input back before this window goes, so that it, not another
    // program, becomes the active window.
    if (disableOwner)
        EnableWindow(owner, TRUE);
    if (Handle())
        ShowWindow(Handle(), SW_HIDE);
}

void TSkinnedForm::Close()
{
    Guarded([this] { FormClose(); });
    EndModal();
}

void TSkinnedForm::EndModal() noexcept { FModal = false; }

void TSkinnedForm::Paint(HDC dc) const
{
    FFrame.Paint(dc, FClientSize.cx, FClientSize.cy);
    for (const TWindowPart* part : FParts)
        part->Paint(dc, FFonts);
    FButtons.Paint(dc);
    FFrame.PaintTitle(dc, FTitleLeft, FTitleWidth, FTitle);
}

void TSkinnedForm::PaintBuffered()
{
    PaintDC screen(Handle());
    OwnedMemoryDC buffer(CreateCompatibleDC(screen.Get()));
    OwnedBitmap surface(CreateCompatibleBitmap(screen.Get(), FClientSize.cx, FClientSize.cy));
    if (!buffer || !surface) {
        Paint(screen.Get());
        return;
    }
    SelectGuard selectSurface(buffer.Get(), surface.Get());
    Paint(buffer.Get());
    const RECT& area = screen.Area();
    BitBlt(screen.Get(), area.left, area.top, area.right - area.left, area.bottom - area.top, buffer.Get(), area.left,
           area.top, SRCCOPY);
}

TWindowPart* TSkinnedForm::ClickablePartAt(POINT clientPoint) const
{
    for (auto part = FParts.rbegin(); part != FParts.rend(); ++part)
        if ((*part)->Contains(clientPoint) && ((*part)->OnClick || (*part)->HandPointer))
            return *part;
    return nullptr;
}

bool TSkinnedForm::PartMouseDown(POINT clientPoint)
{
    FPressedPart = ClickablePartAt(clientPoint);
    if (!FPressedPart)
        return false;
    SetCapture(Handle());
    return true;
}

bool TSkinnedForm::PartMouseUp(POINT clientPoint)
{
    TWindowPart* pressed = FPressedPart;
    if (!pressed)
        return false;
    FPressedPart = nullptr;
    if (GetCapture() == Handle())
        ReleaseCapture();
    // A click counts when the button is released over the part it went down on.
    if (pressed->Contains(clientPoint) && pressed->OnClick)
        pressed->OnClick();
    return true;
}

bool TSkinnedForm::SetPointer(LPARAM hitTest) const
{
    if (LOWORD(hitTest) != HTCLIENT)
        return false;
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(Handle(), &pointer);
    const TWindowPart* part = ClickablePartAt(pointer);
    if (!part || !part->HandPointer)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

}  // namespace tapistro
