// A hidden main window created in this process, showing an engine made as the entry point
// makes it, on a scratch data folder and a scratch program folder (for language.ini and
// the help file), with its secondary windows and its error report recorded.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"

namespace tapistro::testing {

// Records what the main window asked of the secondary windows, in order.
class TRecordingWindows : public TSecondaryWindows {
public:
    void ShowInfo(TInfoMessage message) override
    {
        calls.push_back("info " + std::to_string(static_cast<int>(message)));
    }
    void ShowAbout() override { calls.push_back("about"); }
    void ShowAdvert() override { calls.push_back("advert"); }
    void ShowFeedback() override { calls.push_back("feedback"); }
    std::vector<std::string> calls;
};

// The system's clock moved on by hand, for the change timer's schedule.
class TMovedClock : public TEngineClock {
public:
    std::int64_t offsetSeconds = 0;
    std::int64_t Now() const override { return SystemClock().Now() + offsetSeconds; }
    bool ChangesMustWait(bool) const override { return false; }
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // settings.ini before the window is created: the seed plus these "key=value" lines of
    // section "Main" and these paths in section "Files" (IDs 1, 2, ...; "LastID" follows).
    void WriteSettings(const std::vector<std::u16string>& mainLines, const std::vector<std::u16string>& files = {});
    // language.ini beside the "program" (UTF-16 with its byte-order mark).
    void WriteLanguageFile(const std::u16string& text);
    // Makes the engine with `engineSetup` (at the scratch data folder), then the window;
    // `adjust` changes the window's set-up before it is created. Returns once the list has
    // come (WaitForBackgroundWork).
    void CreateForm(const std::function<void(TMainFormSetup&)>& adjust = {});
    // The same, returning at once: the list is still being built and the applies held.
    void StartForm(const std::function<void(TMainFormSetup&)>& adjust = {});
    void DestroyForm();
    // Lets the watched folders' changes and posted messages (closing, timers) run.
    void PumpMessages();
    // Lets the messages of the work off the window's thread run until every request to
    // apply a picture has been drawn and recorded and no folder is being looked through
    // (fails the test after 30 s).
    void WaitForBackgroundWork();
    // Lets messages run until the preview asked for last has come (shown, or its failure
    // reported); fails the test when it has not come within 10 s.
    void WaitForPreview();

    std::u16string SettingsPath() const { return dataFolderPath + u"\\settings.ini"; }
    std::u16string ReadSetting(const std::u16string& section, const std::u16string& key) const;

    // Holds the modifier keys down for GetKeyState while the scope lasts.
    class HeldKeys {
    public:
        HeldKeys(bool shift, bool ctrl, bool alt);
        ~HeldKeys();

    private:
        BYTE saved_[256];
    };

    std::u16string root;
    std::u16string dataFolderPath;
    std::u16string programFolder;
    TRecordingWindows windows;
    std::vector<std::u16string> errors;
    // The waits the program's message loop serves; PumpMessages serves them.
    TLoopWaits loopWaits;
    // What the next engine is made with; its data folder is the scratch one.
    TEngineSetup engineSetup;
    std::unique_ptr<TWallpaperEngine> engine;  // outlives the window
    std::unique_ptr<TMainForm> form;
};

// A testdata picture as a Windows path.
std::u16string TestPicture(const char* relativePath);
std::u16string WindowText(HWND window);

}  // namespace tapistro::testing
