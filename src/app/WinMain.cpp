// Tapistro's entry point: one instance per logon, the windows in their order, the
// message loop.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "app/MainForm.h"
#include "app/Switches.h"
#include "controls/ErrorReport.h"
#include "windows/SecondaryWindowSet.h"

namespace {

// The named mutex is the whole signal that an instance runs. Creating it and asking
// whether it existed is one step, so two starts at the same moment cannot both pass.
// Its handle stays open until the process ends.
bool AnotherInstanceRuns() {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Tapistro");
    return mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

void InitialiseApplication() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);
    // The folder browser and the open dialog need the apartment of the window thread.
    OleInitialize(nullptr);
}

int RunMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (AnotherInstanceRuns()) {
        MessageBoxW(GetActiveWindow(), L"Program already running!", L"Warning", MB_OK | MB_ICONWARNING);
        return 0;
    }
    InitialiseApplication();
    try {
        bool showMainForm = true;
        tapistro::TMainForm::CoolTrayIconStartup(showMainForm);
        tapistro::MainFormSetup setup;
        setup.StartHidden = !showMainForm;
        setup.ChangeAtStart = tapistro::ProgramHasSwitch(tapistro::kChangeSwitch);
        tapistro::TMainForm mainForm(std::move(setup));
        mainForm.Create(instance);
        tapistro::TAboutForm aboutForm(tapistro::FormOwnerOf(mainForm));
        aboutForm.Create(instance);
        tapistro::TAdvertForm advertForm(tapistro::FormOwnerOf(mainForm));
        advertForm.Create(instance);
        tapistro::TFeedbackForm feedbackForm(tapistro::FormOwnerOf(mainForm));
        feedbackForm.Create(instance);
        tapistro::TInformationForm informationForm(tapistro::FormOwnerOf(mainForm));
        informationForm.Create(instance);
        tapistro::TSecondaryWindowSet secondaryWindows(aboutForm, advertForm, feedbackForm, informationForm);
        mainForm.SetSecondaryWindows(&secondaryWindows);
        RunMessageLoop();
    } catch (...) {
        tapistro::ReportCaughtError(nullptr, {});
    }
    OleUninitialize();
    return 0;
}
