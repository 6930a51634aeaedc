#include "win/ErrorReport.h"

#include <exception>

#include "storage/TextConv.h"

namespace tapistro {

namespace {

std::wstring ProgramTitle(HWND owner)
{
    const HWND mainWindow = owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr;
    const int length = mainWindow ? GetWindowTextLengthW(mainWindow) : 0;
    if (length <= 0) return L"Tapistro";
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(mainWindow, title.data(), length + 1)));
    return title.empty() ? L"Tapistro" : title;
}

// Error reports are made from the window thread's handlers, which a box's own message
// loop can enter again (a timer tick, a tray click): this marks the report that is open.
thread_local bool errorBoxOpen = false;

class TErrorBoxScope {
public:
    TErrorBoxScope() { errorBoxOpen = true; }
    ~TErrorBoxScope() { errorBoxOpen = false; }
    TErrorBoxScope(const TErrorBoxScope&) = delete;
    TErrorBoxScope& operator=(const TErrorBoxScope&) = delete;
};

void ShowErrorBox(HWND owner, const std::u16string& message) noexcept
{
    try {
        MessageBoxW(owner, AsWide(message), ProgramTitle(owner).c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // No memory left for the caption: the system's own one will do.
        MessageBoxW(owner, AsWide(message), nullptr, MB_OK | MB_ICONERROR);
    }
}

}  // namespace

bool ErrorBoxIsOpen() noexcept
{
    return errorBoxOpen;
}

void ShowErrorMessage(HWND owner, const std::u16string& message) noexcept
{
    if (errorBoxOpen) return;
    const TErrorBoxScope open;
    ShowErrorBox(owner, message);
}

std::u16string CaughtErrorText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return ErrorText(error);
    } catch (...) {
        return u"Unknown error";
    }
}

void ReportCaughtError(HWND owner, const TErrorReport& report) noexcept
{
    if (errorBoxOpen) return;
    const TErrorBoxScope open;
    try {
        const std::u16string message = CaughtErrorText();
        try {
            if (report) {
                report(message);
                return;
            }
        } catch (...) {
            // The report itself failed: the message box still shows the first error.
        }
        ShowErrorBox(owner, message);
    } catch (...) {
        MessageBoxW(owner, L"Unknown error", nullptr, MB_OK | MB_ICONERROR);
    }
}

}  // namespace tapistro
