// Closing the main window: the exit windows after a real quit, the stored position, and
// the end of the program.
#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "i18n/LanguageFile.h"
#include "storage/IniFile.h"

namespace tapistro {

// Whatever the cause; only a real quit (tray "Close", Alt+F4) shows the exit windows.
// A failure to store the position is reported, but the program still ends.
void TMainForm::FormClose() {
    ShowWindow(FHandle, SW_HIDE);
    try {
        TIniFileW settings(FEngine->SettingsPath());
        if (FQuitting) ShowExitWindows(settings);
        StoreWindowPosition(settings);
    } catch (...) {
        DestroyWindow(FHandle);
        throw;
    }
    DestroyWindow(FHandle);
}

// The feedback flag is read after the advert window has closed, which may have stored
// its own flag.
void TMainForm::ShowExitWindows(const TIniFileW& settings) const {
    if (!FSecondaryWindows) return;
    if (settings.ReadFlag(u"Main", u"ShowAdvert", true)) FSecondaryWindows->ShowAdvert();
    if (settings.ReadFlag(u"Main", u"ShowFeedback", true)) FSecondaryWindows->ShowFeedback();
}

void TMainForm::StoreWindowPosition(TIniFileW& settings) const {
    RECT window{};
    GetWindowRect(FHandle, &window);
    settings.WriteNumber(u"Main", u"X", window.left);
    settings.WriteNumber(u"Main", u"Y", window.top);
}

void TMainForm::FormDestroy() {
    KillTimer(FHandle, main_form::kChgTimerId);
    FTray.reset();
    CloseLanguageFile();
    DragAcceptFiles(FHandle, FALSE);
    if (FSetup.EndsProgram) PostQuitMessage(0);
}

}  // namespace tapistro
