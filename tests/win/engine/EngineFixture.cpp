/*
 * Gives each engine test a scratch folder, a way to read back what the engine stored, and the
 * user's registry values restored at the end. Members are built in the order of their declaration,
 * so the registry snapshot is taken before the engine exists and put back after it is gone. SetUp
 * clears the folder and links the listener to the engine; TearDown flushes the engine before it
 * deletes the folder. The Stored... helpers open settings.ini anew on each call, so they show the
 * file and not the engine's memory.
 */
#include "EngineFixture.h"

#include <algorithm>

#include "engine/desktop/Desktop.h"
#include "engine/settings/RunEntry.h"
#include "storage/FileIO.h"
#include "storage/IniFile.h"
#include "storage/TextConv.h"
#include "storage/TextLines.h"

namespace tapistro::test {

namespace {

// Takes UTF-8 and turns "C:/t/a.png" into "C:\t\a.png", so that paths joined with "/" compare
// equal to the engine's.
std::u16string WindowsPath(std::string_view narrow)
{
    std::u16string path = Utf8ToUtf16(narrow);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

std::filesystem::path FsPath(std::u16string_view path)
{
    return std::filesystem::path(ToWide(path));
}

}  // namespace

std::u16string TestPicture(std::string_view relativePath)
{
    return WindowsPath(std::string(TAPISTRO_TESTDATA) + "/" + std::string(relativePath));
}

std::u16string JpegTestPicture()
{
    return WindowsPath(std::string(TAPISTRO_DEPS_SRC) + "/libjpeg-turbo/testimages/testorig.jpg");
}

// No result can mean that the key is missing, the value is missing or it is not of type REG_SZ;
// callers cannot tell these apart.
std::optional<std::u16string> ReadUserValue(std::u16string_view key, std::u16string_view name)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(key).c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::u16string> result;
    DWORD type = 0;
    DWORD size = 0;
    const std::wstring wideName = ToWide(name);
    // The first query passes no buffer and only learns the type and the size in bytes.
    if (RegQueryValueExW(handle, wideName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // One character more than reported, as registry text need not end in a null: 6 bytes give
        // room for 4 characters.
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        // The second query reads this as the room available and overwrites it, so it must be set
        // to the buffer's size first.
        size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        if (RegQueryValueExW(handle, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
            ERROR_SUCCESS) {
            // Cuts at the first null, so neither the stored terminator nor the spare character
            // ends up in the result.
            data.resize(wcsnlen(data.c_str(), data.size()));
            result = FromWide(data);
        }
    }
    RegCloseKey(handle);
    return result;
}

// Creates the key if it is not there. If that fails, the assertion ends this function but not the
// test that called it.
void WriteUserValue(std::u16string_view key, std::u16string_view name, std::u16string_view data)
{
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ToWide(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                              nullptr),
              ERROR_SUCCESS);
    const std::wstring wide = ToWide(data);
    // The size is in bytes and includes the closing null: "ab" is stored as 6 bytes.
    RegSetValueExW(handle, ToWide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

// A key or value that is already missing is no failure, since the wanted state is reached.
void DeleteUserValue(std::u16string_view key, std::u16string_view name)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(key).c_str(), 0, KEY_SET_VALUE, &handle) == ERROR_SUCCESS) {
        RegDeleteValueW(handle, ToWide(name).c_str());
        RegCloseKey(handle);
    }
}

TRegistrySnapshot::TRegistrySnapshot()
{
    const std::pair<std::u16string_view, std::u16string_view> kept[] = {
        {kDesktopKeyPath, u"Wallpaper"},
        {kDesktopKeyPath, u"WallpaperStyle"},
        {kDesktopKeyPath, u"TileWallpaper"},
        {kRunKeyPath, kRunValueName},
    };
    for (auto [key, name] : kept) {
        // An absent value is kept as absent, not as empty text, because the two are restored
        // differently.
        std::optional<std::u16string> data = ReadUserValue(key, name);
        values_.push_back(
            {ToWide(key), ToWide(name), data ? std::optional<std::wstring>(ToWide(*data)) : std::nullopt});
    }
}

TRegistrySnapshot::~TRegistrySnapshot()
{
    // What existed is written back, and what did not exist is deleted, so a value that a test
    // created does not stay behind.
    for (const Value& value : values_) {
        if (value.data)
            WriteUserValue(FromWide(value.key), FromWide(value.name), FromWide(*value.data));
        else
            DeleteUserValue(FromWide(value.key), FromWide(value.name));
    }
}

// Called while the test object is being built, when GoogleTest already knows the current test.
// Suite and test name form the folder name, such as CollectionTest.DroppedTextFileIsListed, so
// tests do not share files.
std::u16string EngineTest::TestRoot()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return WindowsPath(std::string(TAPISTRO_TEST_TMP) + "/" + info->test_suite_name() + "." + info->name());
}

void EngineTest::SetUp()
{
    std::error_code ignored;
    // Clears what a run that was cut short may have left, since its TearDown never ran.
    std::filesystem::remove_all(FsPath(root), ignored);
    MakeFolder(u"data");
    // The listener's calls read the engine through this pointer, so it has to be set before the
    // engine reports anything.
    listener.engine = &engine;
}

void EngineTest::TearDown()
{
    // deck.txt and shapes.dat are written behind: the folder goes only once no write is
    // under way in it.
    engine.Flush();
    std::error_code ignored;
    std::filesystem::remove_all(FsPath(root), ignored);
}

std::u16string EngineTest::Scratch(std::u16string_view relative) const
{
    return root + u"\\" + std::u16string(relative);
}

std::u16string EngineTest::MakeFolder(std::u16string_view relative) const
{
    const std::u16string path = Scratch(relative);
    std::filesystem::create_directories(FsPath(path));
    return path;
}

std::u16string EngineTest::CopyPicture(const std::u16string& source, std::u16string_view relative) const
{
    const std::u16string target = Scratch(relative);
    std::filesystem::create_directories(FsPath(target).parent_path());
    WriteFileBytes(target, ReadFileBytes(source));
    return target;
}

std::u16string EngineTest::MakeFile(std::u16string_view relative) const
{
    const std::u16string target = Scratch(relative);
    std::filesystem::create_directories(FsPath(target).parent_path());
    WriteFileBytes(target, "not a picture");
    return target;
}

std::string EngineTest::SettingsBytes() const
{
    return ReadFileBytes(Settings());
}

// Replaces the whole file without telling the engine; tests call RebuildList when the rows have to
// follow.
void EngineTest::WriteSettings(std::u16string_view text) const
{
    WriteFileBytes(Settings(), EncodeUtf16LeLines(SplitLines(text)));
}

std::int32_t EngineTest::StoredNumber(std::u16string_view key, std::int32_t missing) const
{
    const TIniFileW settings(Settings());
    return settings.ReadNumber(u"Main", key, missing);
}

std::u16string EngineTest::StoredText(std::u16string_view section, std::u16string_view key) const
{
    const TIniFileW settings(Settings());
    // The marker tells an absent key from one stored with empty text.
    return settings.ReadText(section, key, u"<missing>");
}

std::vector<std::int32_t> EngineTest::StoredFileKeys() const
{
    const TIniFileW settings(Settings());
    TWideStringList keys;
    settings.ListKeys(u"Files", keys);
    std::vector<std::int32_t> ids;
    // std::stoi throws on a key that does not start with a number, so this suits only files whose
    // "Files" keys are numeric.
    for (int i = 0; i < keys.Count(); ++i)
        ids.push_back(std::stoi(Utf16ToUtf8(keys[i])));
    return ids;
}

std::vector<std::int32_t> EngineTest::ListedIDs() const
{
    std::vector<std::int32_t> ids;
    for (const TWallpaperFile& file : engine.Files())
        ids.push_back(file.id);
    return ids;
}

void EngineTest::AddPictures(std::initializer_list<std::u16string_view> names)
{
    for (std::u16string_view name : names) {
        const std::u16string path = u"pics\\" + std::u16string(name);
        // A name with "bad" in it gets plain text that cannot be decoded. The others get the same
        // PNG, whatever their extension says.
        const bool bad = name.find(u"bad") != std::u16string_view::npos;
        engine.AddWallpaperFile(bad ? MakeFile(path) : CopyPicture(TestPicture("pngsuite/png/basn2c08.png"), path));
    }
    engine.RebuildList();
}

void EngineWorkTest::TearDown()
{
    // Work still running could write into the scratch folder, so it must end before the base class
    // flushes and deletes.
    WaitUntilIdle(engine);
    EngineTest::TearDown();
}

void EngineWorkTest::WaitUntilIdle(const TWallpaperEngine& worker)
{
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (worker.Busy()) {
        if (GetTickCount64() > deadline) {
            ADD_FAILURE() << "the engine's work did not end within 30 s";
            return;
        }
        // Runs one posted message at a time and then asks Busy again. With none waiting it sleeps
        // at most 20 ms, so work that ends without posting anything is noticed too.
        MSG message{};
        if (PeekMessageW(&message, ui.Window(), 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
    }
}

bool RunRequest(TWallpaperEngine& engine, const TFakeListener& listener, const TApplyRequest& request)
{
    // The listener counts over the whole test, so only the difference tells whether this request
    // changed the picture.
    const int changesBefore = listener.currentChanges;
    engine.Apply(request);
    return listener.currentChanges != changesBefore;
}

void TFakeListener::ListChanged()
{
    // Read at the moment of the call, so shownRows becomes the history of list lengths the window
    // was shown.
    rows = engine->Files().size();
    shownRows.push_back(*rows);
}

void TFakeListener::OptionChanged(TEngineOption which)
{
    // Takes the options as they stand during the call, so a test can see that the change was
    // already made when it was announced.
    shown = engine->Options();
    told.push_back(which);
}

void TFakeListener::PreviewReady(TPreviewResult&& preview)
{
    previews.push_back(preview.path);
    // Lets a test check that the preview arrived on the window's thread and not on the one that
    // decoded it.
    previewThread = std::this_thread::get_id();
}

}  // namespace tapistro::test
