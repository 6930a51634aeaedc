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

namespace tapistro::test {

// Test pictures from outside the project.
std::u16string TestPicture(std::string_view relativePath);  // under the test data folder
std::u16string JpegTestPicture();                           // libjpeg-turbo's testorig.jpg

// Keeps the current user's desktop values and Run entry as they were before the test.
class RegistrySnapshot {
public:
    RegistrySnapshot();
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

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

    // Starts the change timer as the user would (5 minutes, stored), counting its starts
    // from here on.
    void RunTimer()
    {
        engine.SetMinutes(5);
        timer.starts = 0;
    }

    RegistrySnapshot registry;
    std::u16string root = TestRoot();  // this test's scratch folder
    std::u16string dataFolder = root + u"\\data";
    FakeListener listener;
    FakeTimer timer;
    FakeClock clock;
    TWallpaperEngine engine{listener, timer, {dataFolder, &clock, u"C:\\Program Files\\Tapistro\\Tapistro.exe"}};

private:
    static std::u16string TestRoot();
};

}  // namespace tapistro::test
