// Tapistro's entry point: one instance per logon, the engine, the windows in their order,
// the message loop. The one place that builds the engine and every window and wires them
// together: the main window shows the engine it is given, it reaches the secondary
// windows through TSecondaryWindows, and they take from it only their owner, its button
// images and the engine's settings store.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/Switches.h"
#include "win/ErrorReport.h"
#include "win/LoopWaits.h"
#include "windows/AboutForm.h"
#include "windows/ExitForm.h"
#include "windows/InformationForm.h"

namespace {

using namespace tapistro;

// The four secondary windows as the main window reaches them. The windows are not owned.
class TSecondaryWindowSet final : public TSecondaryWindows {
public:
    TSecondaryWindowSet(TAboutForm& aboutForm, TExitForm& advertForm, TExitForm& feedbackForm,
                        TInformationForm& informationForm) noexcept
        : aboutForm_(aboutForm), advertForm_(advertForm), feedbackForm_(feedbackForm), informationForm_(informationForm)
    {
    }

    void ShowInfo(TInfoMessage message) override { informationForm_.ShowInfo(message); }
    void ShowAbout() override { aboutForm_.ShowModal(); }
    void ShowAdvert() override { advertForm_.ShowModal(); }
    void ShowFeedback() override { feedbackForm_.ShowModal(); }

private:
    TAboutForm& aboutForm_;
    TExitForm& advertForm_;
    TExitForm& feedbackForm_;
    TInformationForm& informationForm_;
};

// What a secondary window takes from the main window, which must be created first: its
// handle (owner and place) and its button images.
TFormOwner FormOwnerOf(const TMainForm& mainForm)
{
    TFormOwner owner;
    owner.mainWindow = mainForm.Handle();
    return owner;
}

// The named mutex is the whole signal that an instance runs. Creating it and asking
// whether it existed is one step, so two starts at the same moment cannot both pass.
// Its handle stays open until the process ends.
bool AnotherInstanceRuns()
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Tapistro");
    return mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

void InitialiseApplication()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);
    // The folder browser and the open dialog need the apartment of the window thread.
    OleInitialize(nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (AnotherInstanceRuns()) {
        MessageBoxW(GetActiveWindow(), L"Program already running!", L"Warning", MB_OK | MB_ICONWARNING);
        return 0;
    }
    InitialiseApplication();
    try {
        // The message loop waits for the watched folders too: no thread sits waiting for them.
        TLoopWaits loopWaits;
        // The engine outlives the windows, which show it.
        TWallpaperEngine engine(EngineSetupAt());
        TMainFormSetup setup;
        setup.loopWaits = &loopWaits;
        setup.startHidden = TMainForm::StartsHidden();
        setup.changeAtStart = ProgramHasSwitch(kChangeSwitch);
        TMainForm mainForm(engine, std::move(setup));
        mainForm.Create(instance);
        // The exit windows write through the engine's store, so that no write of theirs and
        // none of the engine's made behind it can undo the other.
        const TSettingsStore settings = engine.Settings();
        TAboutForm aboutForm(FormOwnerOf(mainForm));
        aboutForm.Create(instance);
        TExitForm advertForm(FormOwnerOf(mainForm), AdvertWindow(), settings);
        advertForm.Create(instance);
        TExitForm feedbackForm(FormOwnerOf(mainForm), FeedbackWindow(), settings);
        feedbackForm.Create(instance);
        TInformationForm informationForm(FormOwnerOf(mainForm));
        informationForm.Create(instance);
        TSecondaryWindowSet secondaryWindows(aboutForm, advertForm, feedbackForm, informationForm);
        mainForm.SetSecondaryWindows(&secondaryWindows);
        loopWaits.RunMessageLoop();
    } catch (...) {
        ReportCaughtError(nullptr, {});
    }
    OleUninitialize();
    return 0;
}
