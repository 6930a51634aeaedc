// Closing the main window: the exit windows after a real quit, the stored position ("X"
// and "Y", the window's own settings), and the end of the program.
#include <chrono>
#include <exception>
#include <functional>

#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "engine/settings/SettingsFile.h"
#include "i18n/LanguageFile.h"
#include "storage/NumberText.h"

namespace tapistro {

namespace {

// How long the session's end waits for a picture being drawn, which may include the lock
// screen's own wait. Windows shows the programs that hold the session's end after about
// five seconds, and lets the user end them.
constexpr std::chrono::milliseconds kSessionEndDrawingWait{5000};

}  // namespace

// Whatever the cause; only a real quit (tray "Close", Alt+F4) shows the exit windows.
// Their message loop still serves the tray's menu, whose "Close" comes back here: the
// close under way goes on, and it alone ends the window. The position is the window's
// own, taken before the exit windows. A failure to store it, or of a write still made
// behind the window's thread, is reported while the window still owns the report, and
// the program still ends.
void TMainForm::FormClose()
{
    if (closing_) return;
    closing_ = true;
    ShowWindow(handle_, SW_HIDE);
    RunReportingErrors(handle_, setup_.reportError, [&] {
        StoreWindowPosition();
        if (quitting_) ShowExitWindows();
    });
    RunReportingErrors(handle_, setup_.reportError, [&] { engine_->Flush(); });
    DestroyWindow(handle_);
}

// The feedback flag is read after the advert window has closed, which may have stored
// its own flag.
void TMainForm::ShowExitWindows() const
{
    if (!secondaryWindows_) return;
    const TSettingsStore settings = engine_->Settings();
    if (ReadFlag(*settings.Read(), setting::ShowAdvert)) secondaryWindows_->ShowAdvert();
    if (ReadFlag(*settings.Read(), setting::ShowFeedback)) secondaryWindows_->ShowFeedback();
}

void TMainForm::StoreWindowPosition() const
{
    RECT window{};
    GetWindowRect(handle_, &window);
    engine_->Settings().Update([&](TIniDocument& settings) {
        settings.SetValue(setting::X.section, setting::X.name, FormatNumber(window.left));
        settings.SetValue(setting::Y.section, setting::Y.name, FormatNumber(window.top));
    });
}

void TMainForm::CreationFailed() noexcept
{
    try {
        FormDestroy();
    } catch (...) {
        // The creation's own error is the one the entry point reports.
    }
}

// Windows ends the session, and may end the process once this message is answered,
// without its destructors: a picture being drawn is recorded and what waits to be written
// goes to the disk now. No report is shown, for the session ends all the same.
void TMainForm::SessionEnding() noexcept
{
    engine_->SessionEnds(kSessionEndDrawingWait, [](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            // Nothing more can be done for it.
        }
    });
}

void TMainForm::FormDestroy()
{
    // What comes back from here on is dropped: the work still running is taken below.
    ui_.reset();
    // A picture being drawn is recorded, and an add under way taken.
    engine_->FinishWork([this](const std::function<void()>& step) { Guarded(step); });
    // The picture recorded and the add taken above may have been written behind.
    Guarded([this] { engine_->Flush(); });
    KillTimer(handle_, main_form::kChangeTimerId);
    UnregisterHotkeys();
    tray_.reset();
    CloseLanguageFile();
    DragAcceptFiles(handle_, FALSE);
    // A window whose creation failed ends nothing here: the entry point reports the
    // error first, and a quit message waiting in the queue would close that report.
    if (setup_.endsProgram && created_) PostQuitMessage(0);
}

}  // namespace tapistro
