// A fresh data folder per test, pictures to add, and reads of what the engine left in
// settings.ini and the registry.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FakeListener.h"
#include "engine/WallpaperEngine.h"
#include "win/UiThread.h"

namespace tapistro::test {

// Test pictures from outside the project.
std::u16string TestPicture(std::string_view relativePath);  // under the test data folder
std::u16string JpegTestPicture();                           // libjpeg-turbo's testorig.jpg

// Keeps the current user's desktop values and Run entry as they were before the test.
class TRegistrySnapshot {
public:
    TRegistrySnapshot();
    ~TRegistrySnapshot();
    TRegistrySnapshot(const TRegistrySnapshot&) = delete;
    TRegistrySnapshot& operator=(const TRegistrySnapshot&) = delete;

private:
    struct Value {
        std::wstring key, name;
        std::optional<std::wstring> data;
    };
    std::vector<Value> values_;
};

std::optional<std::u16string> ReadUserValue(std::u16string_view key, std::u16string_view name);
void WriteUserValue(std::u16string_view key, std::u16string_view name, std::u16string_view data);
void DeleteUserValue(std::u16string_view key, std::u16string_view name);

// The request run to its end: an engine without a poster draws in place. Whether it put a
// picture on the desktop (the listener heard of a new current picture).
bool RunRequest(TWallpaperEngine& engine, const TFakeListener& listener, const TApplyRequest& request);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder (made with its parents) or file path inside this test's scratch folder.
    std::u16string Scratch(std::u16string_view relative) const;
    std::u16string MakeFolder(std::u16string_view relative) const;
    // Copies a picture into the scratch folder under the name given.
    std::u16string CopyPicture(const std::u16string& source, std::u16string_view relative) const;
    // Pictures in the scratch folder "pics", added and listed with the IDs 1, 2, ... in
    // that order; those named with "bad" are damaged.
    void AddPictures(std::initializer_list<std::u16string_view> names);
    // A file with a little text, for names where the content does not matter.
    std::u16string MakeFile(std::u16string_view relative) const;

    // settings.ini as the engine wrote it.
    std::u16string Settings() const { return engine.SettingsPath(); }
    std::string SettingsBytes() const;
    void WriteSettings(std::u16string_view text) const;  // as UTF-16 LE with mark
    std::int32_t StoredNumber(std::u16string_view key, std::int32_t missing = -999) const;
    std::u16string StoredText(std::u16string_view section, std::u16string_view key) const;
    std::vector<std::int32_t> StoredFileKeys() const;  // the keys of "Files" in file order
    std::vector<std::int32_t> ListedIDs() const;       // the IDs of the list in row order

    // The engine's requests run to their end (RunRequest): the picture of the ID, the next
    // or the previous picture, the timer's tick, a wake from sleep, a redraw of the
    // monitors. True when a picture was put on the desktop.
    bool ApplyWallpaper(std::int32_t id) { return RunRequest(engine, listener, {TApplyRequest::Kind::Apply, id}); }
    bool ChangeWallpaper() { return RunRequest(engine, listener, {TApplyRequest::Kind::Change}); }
    bool ShowPreviousPicture() { return RunRequest(engine, listener, {TApplyRequest::Kind::Previous}); }
    void ChangeTimerTick() { RunRequest(engine, listener, {TApplyRequest::Kind::TimerTick}); }
    void Resumed() { RunRequest(engine, listener, {TApplyRequest::Kind::Resumed}); }
    void DisplayChanged() { RunRequest(engine, listener, {TApplyRequest::Kind::Redraw}); }
    // The watcher's news of a folder, or of every watched folder, once quiet: the engine
    // looks through them (in place).
    void RescanWatchedFolder(const std::u16string& folder) { engine.FoldersChanged({folder}); }
    void RescanWatchedFolders() { engine.LookThroughFolders(engine.WatchedFolders()); }

    // Starts the change timer as the user would (5 minutes, stored), counting its starts
    // from here on.
    void RunTimer()
    {
        engine.SetMinutes(5);
        timer.starts = 0;
    }

    TRegistrySnapshot registry;
    std::u16string root = TestRoot();  // this test's scratch folder
    std::u16string dataFolder = root + u"\\data";
    TFakeListener listener;
    TFakeTimer timer;
    TFakeClock clock;
    TWallpaperEngine engine{listener, timer, {dataFolder, &clock, u"C:\\Program Files\\Tapistro\\Tapistro.exe"}};

private:
    static std::u16string TestRoot();
};

// The engine with its work off the thread, as the window runs it: what the threads post
// back runs only while the test waits (WaitUntilIdle), so a request made before the wait
// is made while the work runs.
class EngineWorkTest : public EngineTest {
protected:
    void TearDown() override;
    // From here on the engine's work runs off the thread.
    void WorkOffTheThread(TWallpaperEngine& worker) { worker.UsePoster(ui.Poster()); }
    // Runs what the threads posted back until the engine is idle (fails the test after
    // 30 s, a bound only for work that never ends).
    void WaitUntilIdle(const TWallpaperEngine& worker);

    std::vector<std::u16string> errors;  // reported by the functions posted back
    // Before the engines it serves goes: what is still posted is dropped with it.
    TUiThread ui{nullptr, [this](const std::u16string& error) { errors.push_back(error); }};
};

}  // namespace tapistro::test
