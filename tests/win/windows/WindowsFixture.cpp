#include "WindowsFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/settings/SettingsFile.h"
#include "i18n/LanguageFile.h"
#include "skin/Frame.h"
#include "storage/FileIO.h"
#include "storage/IniFile.h"
#include "storage/MemIniFile.h"
#include "storage/TextConv.h"

namespace tapistro::testing {

namespace {

constexpr wchar_t kStandInClass[] = L"TapistroTestMainWindow";

HWND CreateStandInMainWindow()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kStandInClass;
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, kStandInClass, L"Tapistro", WS_POPUP, 100, 50, MainWindowSize.cx, MainWindowSize.cy,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

std::function<void()> gWhileShown;

void CALLBACK RunWhileShown(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    auto action = std::move(gWhileShown);
    gWhileShown = nullptr;
    if (action) action();
}

}  // namespace

std::u16string TestFolder(std::string_view name)
{
    std::string path = std::string(TAPISTRO_TEST_TMP) + "/" + std::string(name);
    for (char& c : path)
        if (c == '/') c = '\\';
    return Utf8ToUtf16(path);
}

void SecondaryWindowTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = TestFolder(std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(std::filesystem::path(ToWide(folder)));
    std::filesystem::create_directories(std::filesystem::path(ToWide(folder)));
    CloseLanguageFile();
    mainWindow.Reset(CreateStandInMainWindow());
    ASSERT_TRUE(mainWindow);
}

void SecondaryWindowTest::TearDown()
{
    CloseLanguageFile();
}

TFormOwner SecondaryWindowTest::Owner()
{
    TFormOwner owner;
    owner.mainWindow = mainWindow.Get();
    owner.reportError = [this](const std::u16string& message) { reportedErrors.push_back(message); };
    owner.openLink = [this](const std::u16string& address) { openedLinks.push_back(address); };
    return owner;
}

TExitForm& SecondaryWindowTest::ExitWindow(const TExitWindowLayout& layout, std::u16string settingsPath)
{
    if (settingsPath.empty()) settingsPath = SettingsPath();
    auto& form = exitWindows_.emplace_back(
        std::make_unique<TExitForm>(Owner(), layout, TSettingsStore(std::move(settingsPath))));
    form->Create(GetModuleHandleW(nullptr));
    return *form;
}

void SecondaryWindowTest::UseLanguage(std::string_view iniText)
{
    auto file = std::make_unique<TMemIniFileW>(std::u16string());
    file->LoadFromBytes("\xEF\xBB\xBF" + std::string(iniText));
    LanguageFile = std::move(file);
}

void SecondaryWindowTest::SeedSettings() const
{
    WriteFileBytes(SettingsPath(), SettingsSeedBytes());
}

std::string SecondaryWindowTest::SettingsBytes() const
{
    return ReadFileBytes(SettingsPath());
}

std::u16string SecondaryWindowTest::Setting(std::u16string_view key) const
{
    return TIniFileW(SettingsPath()).ReadText(u"Main", key, u"(missing)");
}

std::vector<TQueued> SecondaryWindowTest::RunModal(TSecondaryForm& form, const std::vector<TQueued>& queued)
{
    return RunModal([&form] { form.ShowModal(); }, queued);
}

std::vector<TQueued> SecondaryWindowTest::RunModal(const std::function<void()>& show,
                                                   const std::vector<TQueued>& queued)
{
    for (const TQueued& message : queued)
        PostMessageW(message.target, message.message, message.wParam, 0);
    show();
    std::vector<TQueued> left;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_KEYDOWN || message.message == WM_CLOSE)
            left.push_back(TQueued{message.hwnd, message.message, message.wParam});
        else
            DispatchMessageW(&message);
    }
    return left;
}

void SecondaryWindowTest::WhileShown(TSecondaryForm& form, std::function<void()> whileShown,
                                     const std::function<void()>& show)
{
    const HWND window = form.Handle();
    gWhileShown = [window, action = std::move(whileShown)] {
        UpdateWindow(window);
        action();
        PostMessageW(window, WM_CLOSE, 0, 0);
    };
    SetTimer(nullptr, 0, 200, &RunWhileShown);
    if (show)
        show();
    else
        form.ShowModal();
    // The close is left over when the action itself closed the window.
    MSG leftOver{};
    while (PeekMessageW(&leftOver, window, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {}
}

void SecondaryWindowTest::Click(HWND window, POINT point)
{
    const LPARAM at = MAKELPARAM(point.x, point.y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

POINT SecondaryWindowTest::Centre(const RECT& bounds)
{
    return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

int TextWidth(std::u16string_view text)
{
    TOwnedFont font(CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    TOwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    TSelectGuard select(dc.Get(), font.Get());
    SIZE size{};
    GetTextExtentPoint32W(dc.Get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                          &size);
    return size.cx;
}

POINT WindowCorner(HWND window)
{
    RECT place{};
    GetWindowRect(window, &place);
    return POINT{place.left, place.top};
}

void SaveScreenshot(HWND window, const std::u16string& path)
{
    RECT place{};
    GetWindowRect(window, &place);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    TWindowDC screen(nullptr);
    TOwnedMemoryDC copy(CreateCompatibleDC(screen.Get()));
    TOwnedBitmap pixels(CreateCompatibleBitmap(screen.Get(), width, height));
    {
        TSelectGuard select(copy.Get(), pixels.Get());
        BitBlt(copy.Get(), 0, 0, width, height, screen.Get(), place.left, place.top, SRCCOPY);
    }
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    const int stride = (width * 3 + 3) & ~3;
    std::string data(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), '\0');
    GetDIBits(copy.Get(), pixels.Get(), 0, static_cast<UINT>(height), data.data(),
              reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(data.size());
    std::string bytes(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += data;
    WriteFileBytes(path, bytes);
}

}  // namespace tapistro::testing
