/*
 * Gives each main-window test a folder of its own, with a real engine and a real form working in
 * it, and tools to drive them without a running message loop. A test writes its settings and
 * language file first, since CreateForm then builds the engine and the form on those folders and
 * waits for the background work. From there the test sends messages, pumps the queue or waits for
 * the preview, and reads settings.ini back. Errors the form reports gather in one list that the
 * tests inspect. TearDown takes the form down before the engine it refers to.
 */
#include "MainFormFixture.h"

#include <filesystem>
#include <fstream>

#include "app/DataFolder.h"
#include "app/MainFormIds.h"
#include "engine/settings/SettingsFile.h"
#include "storage/IniFile.h"
#include "storage/TextConv.h"

namespace tapistro::testing {

namespace {

// Changing single bytes is harmless in UTF-8, where a slash is never part of a longer character.
// "a/b.png" becomes "a\b.png".
std::u16string WindowsPath(std::string path)
{
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return Utf8ToUtf16(path);
}

// Writes the byte order mark of little-endian UTF-16, then two bytes for each unit. Binary mode
// keeps the "\r\n" of the text as given.
void WriteUtf16File(const std::u16string& path, const std::u16string& text)
{
    std::ofstream file(std::filesystem::path(ToWide(path)), std::ios::binary);
    file.write("\xFF\xFE", 2);
    file.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
}

}  // namespace

std::u16string TestPicture(const char* relativePath)
{
    return WindowsPath(std::string(TAPISTRO_TESTDATA) + "/" + relativePath);
}

// The extra place is for the terminator, which the count returned by GetWindowTextW leaves out;
// the second resize drops it again. An empty title gives a buffer of one and a result of none.
std::u16string WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

void MainFormTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = WindowsPath(std::string(TAPISTRO_TEST_TMP) + "/" + info->test_suite_name() + "." + info->name());
    // A test stopped half-way may have left a read-only file behind.
    const std::filesystem::path rootPath(ToWide(root));
    // On a first run the folder does not exist; with an error code the iterator is then simply at
    // its end instead of throwing.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rootPath, ignored))
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    // Windows refuses to delete read-only files, hence the loop above. This call throws when it
    // fails, so a test does not run on another run's files.
    std::filesystem::remove_all(rootPath);
    // The data folder is only named here, not made, so that a test can see a first start.
    dataFolderPath = root + u"\\Data\\Tapistro";
    programFolder = root + u"\\Program";
    std::filesystem::create_directories(std::filesystem::path(ToWide(programFolder)));
}

void MainFormTest::TearDown()
{
    DestroyForm();
}

// Starts from the seed and replaces single values, so a test names only what it needs. Each line
// is split at its first equals sign. Files are numbered from 1: two pictures become keys 1 and 2,
// with LastID=2.
void MainFormTest::WriteSettings(const std::vector<std::u16string>& mainLines, const std::vector<std::u16string>& files)
{
    std::filesystem::create_directories(std::filesystem::path(ToWide(dataFolderPath)));
    const std::string seed = SettingsSeedBytes();
    // The unnamed stream closes at the end of this statement, before the ini file is opened on the
    // same path.
    std::ofstream(std::filesystem::path(ToWide(SettingsPath())), std::ios::binary)
        .write(seed.data(), static_cast<std::streamsize>(seed.size()));
    TIniFileW settings(SettingsPath());
    for (const std::u16string& line : mainLines) {
        const std::size_t equals = line.find(u'=');
        settings.WriteText(u"Main", line.substr(0, equals), line.substr(equals + 1));
    }
    for (std::size_t index = 0; index < files.size(); ++index)
        settings.WriteText(u"Files", Utf8ToUtf16(std::to_string(index + 1)), files[index]);
    if (!files.empty()) settings.WriteNumber(u"Main", u"LastID", static_cast<std::int32_t>(files.size()));
}

void MainFormTest::WriteLanguageFile(const std::u16string& text)
{
    WriteUtf16File(programFolder + u"\\language.ini", text);
}

void MainFormTest::CreateForm(const std::function<void(TMainFormSetup&)>& adjust)
{
    StartForm(adjust);
    // The list, built off the window's thread, and the look through the watched folders.
    WaitForBackgroundWork();
}

void MainFormTest::StartForm(const std::function<void(TMainFormSetup&)>& adjust)
{
    // A copy is moved into the engine, so engineSetup stays whole for another start within the
    // same test.
    TEngineSetup made = engineSetup;
    made.dataFolder = EngineSetupAt(dataFolderPath).dataFolder;
    engine = std::make_unique<TWallpaperEngine>(std::move(made));
    TMainFormSetup setup;
    setup.programFolder = programFolder;
    setup.startHidden = true;
    setup.endsProgram = false;
    setup.loopWaits = &loopWaits;
    setup.reportError = [this](const std::u16string& message) { errors.push_back(message); };
    // Called after the defaults are set, so a test can override each of them.
    if (adjust) adjust(setup);
    form = std::make_unique<TMainForm>(*engine, std::move(setup));
    form->Create(GetModuleHandleW(nullptr));
    form->SetSecondaryWindows(&windows);
}

// Messages still queued after the form has gone are delivered while the engine exists. Calling
// this without a form does no harm.
void MainFormTest::DestroyForm()
{
    form.reset();
    PumpMessages();
    engine.reset();
}

void MainFormTest::PumpMessages()
{
    loopWaits.ServeReady();
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The wait ends after 20 ms even without a message, so Busy and the deadline are looked at again.
void MainFormTest::WaitForBackgroundWork()
{
    const ULONGLONG deadline = GetTickCount64() + 30000;
    while (form->Engine().Busy()) {
        if (GetTickCount64() > deadline) {
            ADD_FAILURE() << "the background work did not end within 30 s";
            return;
        }
        // Only what the threads posted back runs, one at a time until the work has ended, so
        // what a test looks at next (a list waiting to be painted, the change at start that
        // the first list posts) is as the work left it.
        MSG message{};
        if (PeekMessageW(&message, form->UiThreadWindow(), 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
    }
}

// Unlike WaitForBackgroundWork, this delivers the whole queue, painting and timers included,
// before it asks whether the preview is still due.
void MainFormTest::WaitForPreview()
{
    const ULONGLONG deadline = GetTickCount64() + 10000;
    for (;;) {
        PumpMessages();
        if (!form->PreviewPending()) return;
        if (GetTickCount64() >= deadline) {
            ADD_FAILURE() << "The preview asked for did not come within 10 s";
            return;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
}

// The odd default tells an absent key from one with an empty value.
std::u16string MainFormTest::ReadSetting(const std::u16string& section, const std::u16string& key) const
{
    return TIniFileW(SettingsPath()).ReadText(section, key, u"<missing>");
}

// Sets the calling thread's key table, where 0x80 means held down, so code on this thread that
// asks GetKeyState sees the keys without real input. The other keys keep their state, and the
// destructor restores the whole table.
MainFormTest::HeldKeys::HeldKeys(bool shift, bool ctrl, bool alt)
{
    GetKeyboardState(saved_);
    BYTE held[256];
    GetKeyboardState(held);
    held[VK_SHIFT] = shift ? 0x80 : 0;
    held[VK_CONTROL] = ctrl ? 0x80 : 0;
    held[VK_MENU] = alt ? 0x80 : 0;
    SetKeyboardState(held);
}

MainFormTest::HeldKeys::~HeldKeys()
{
    SetKeyboardState(saved_);
}

}  // namespace tapistro::testing
