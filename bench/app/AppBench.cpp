// Prints how long the main window's message loop stalls, with the window created as the
// program creates it and a message loop of our own that times every dispatch:
//   - while Down is held in a list of 24-megapixel JPEGs (200 presses, one every 30 ms,
//     as the keyboard repeats them),
//   - while one of those pictures is applied ("Change wallpaper now", Fill).
// Two figures each: the longest single dispatch, and the longest wait of a message that a
// clock thread posts every 5 ms (what a user feels: nothing answers meanwhile).
//   app_bench [--hidden] [pictures [width]]   (default 20 of 6000 x 4000, made once in
//                                              %TEMP%\tapistro-app-bench\pictures-WIDTH)
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchPictures.h"
#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "engine/settings/SettingsFile.h"
#include "imaging/Picture.h"
#include "storage/FileIO.h"
#include "storage/IniFile.h"
#include "storage/NumberText.h"
#include "storage/TextConv.h"

namespace tapistro::bench {
namespace {

constexpr UINT kClockMessage = WM_APP + 100;  // a thread message, never a window's
constexpr DWORD kClockMilliseconds = 5;
constexpr int kKeyPresses = 200;
constexpr int kClockTicksPerKey = 6;  // a press every 30 ms
constexpr int kRowsPerPicture = 10;   // the same pictures listed again, farther apart than the cache holds

std::int64_t Ticks()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double Milliseconds(std::int64_t ticks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::u16string BenchFolder()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::u16string folder = FromWide(std::wstring_view(buffer, length));
    if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
    return folder + u"\\tapistro-app-bench";
}

// The pictures are made once and kept for the next run: making them takes most of a minute.
std::vector<std::u16string> MakePictures(const std::u16string& folder, int count, unsigned width)
{
    std::filesystem::create_directories(Fs(folder));
    std::vector<std::u16string> pictures;
    const std::int64_t start = Ticks();
    int made = 0;
    for (int n = 1; n <= count; ++n) {
        const std::u16string path = folder + u"\\IMG_" + FormatNumber(1000 + n) + u".jpg";
        std::error_code missing;
        if (std::filesystem::file_size(Fs(path), missing) == 0 || missing) {
            WriteFileBytes(path, EncodeJpeg(width, width * 2 / 3, static_cast<unsigned>(n)));
            ++made;
        }
        pictures.push_back(path);
    }
    std::printf("setup: %d JPEGs of %u x %u (%d made now in %.1f s, %.1f MB each)\n", count, width, width * 2 / 3, made,
                Milliseconds(Ticks() - start) / 1000,
                static_cast<double>(std::filesystem::file_size(Fs(pictures.front()))) / 1e6);
    return pictures;
}

// A fresh settings.ini: the pictures listed kRowsPerPicture times over, the first row
// current, in list order, drawn by Fill.
void WriteSettings(const std::u16string& dataFolder, const std::vector<std::u16string>& pictures)
{
    std::error_code ignored;
    std::filesystem::remove_all(Fs(dataFolder), ignored);
    std::filesystem::create_directories(Fs(dataFolder));
    const std::u16string settingsPath = dataFolder + u"\\settings.ini";
    WriteFileBytes(settingsPath, SettingsSeedBytes());
    TIniFileW settings(settingsPath);
    std::int32_t id = 0;
    for (int round = 0; round < kRowsPerPicture; ++round) {
        for (const std::u16string& picture : pictures)
            settings.WriteText(u"Files", FormatNumber(++id), picture);
    }
    settings.WriteNumber(u"Main", u"LastID", id);
    settings.WriteText(u"Main", u"CurrentID", u"1");
    settings.WriteText(u"Main", u"Random", u"0");
    settings.WriteText(u"Main", u"Pos", u"4");
}

// Posts kClockMessage to the loop's thread every 5 ms, with the time it was posted, and
// while `keysLeft` is above 0 a Down press to the list every 30 ms.
class TClockThread {
public:
    TClockThread(DWORD loopThread, HWND list) : loopThread_(loopThread), list_(list)
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~TClockThread()
    {
        stop_ = true;
        thread_.join();
    }
    void PressKeys(int count) { keysLeft_ = count; }
    int KeysLeft() const { return keysLeft_; }

private:
    void Run()
    {
        for (int tick = 0; !stop_; ++tick) {
            Sleep(kClockMilliseconds);
            PostThreadMessageW(loopThread_, kClockMessage, 0, static_cast<LPARAM>(Ticks()));
            if (tick % kClockTicksPerKey == 0 && keysLeft_ > 0) {
                // Repeat count 1, the Down key's scan code, "was down before": a key held.
                PostMessageW(list_, WM_KEYDOWN, VK_DOWN, 0x41500001);
                --keysLeft_;
            }
        }
    }

    DWORD loopThread_;
    HWND list_;
    std::atomic<bool> stop_{false};
    std::atomic<int> keysLeft_{0};
    std::thread thread_;
};

struct TStalls {
    double longestDispatch = 0;
    UINT longestDispatchMessage = 0;
    double longestWait = 0;
    int dispatched = 0;
    int dispatchesOver50 = 0;
    int waitsOver50 = 0;
    int clockMessages = 0;
    int previewsReady = 0;
    std::map<UINT, std::pair<double, int>> byMessage;  // the longest dispatch and the count, per message
};

// Runs the loop until `done` says so; every dispatch and every clock message's wait counted,
// and the previews `form` shows.
template <typename Done>
TStalls RunLoop(Done done, const TMainForm* form = nullptr)
{
    TStalls stalls;
    MSG message{};
    while (!done()) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        if (message.hwnd == nullptr && message.message == kClockMessage) {
            const double waited = Milliseconds(Ticks() - message.lParam);
            stalls.longestWait = std::max(stalls.longestWait, waited);
            stalls.waitsOver50 += waited > 50 ? 1 : 0;
            ++stalls.clockMessages;
            continue;
        }
        const HBITMAP shown = form ? form->PreviewBitmap() : nullptr;
        const std::int64_t start = Ticks();
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (form && form->PreviewBitmap() != shown && form->PreviewBitmap()) ++stalls.previewsReady;
        const double took = Milliseconds(Ticks() - start);
        ++stalls.dispatched;
        stalls.dispatchesOver50 += took > 50 ? 1 : 0;
        auto& kind = stalls.byMessage[message.message];
        kind.first = std::max(kind.first, took);
        ++kind.second;
        if (took > stalls.longestDispatch) {
            stalls.longestDispatch = took;
            stalls.longestDispatchMessage = message.message;
        }
    }
    return stalls;
}

void Print(const char* what, const TStalls& stalls)
{
    std::printf("%s:\n  longest dispatch %.1f ms (message 0x%04X; %d of %d dispatches over 50 ms)\n"
                "  longest wait of the 5 ms clock's message %.1f ms (%d of %d over 50 ms)\n",
                what, stalls.longestDispatch, stalls.longestDispatchMessage, stalls.dispatchesOver50, stalls.dispatched,
                stalls.longestWait, stalls.waitsOver50, stalls.clockMessages);
    std::printf("  longest by message:");
    for (const auto& [id, kind] : stalls.byMessage)
        std::printf(" 0x%04X %.1f ms (x%d)", id, kind.first, kind.second);
    std::printf("\n");
}

// Waits `milliseconds` more once `condition` holds, so that what it started has settled.
template <typename Condition>
auto AndThen(Condition condition, DWORD milliseconds)
{
    return [condition, milliseconds, since = ULONGLONG{0}]() mutable {
        if (!condition()) return false;
        if (since == 0) since = GetTickCount64();
        return GetTickCount64() - since >= milliseconds;
    };
}

// What one row's preview costs to decode: the time a row change held the window's thread
// when the preview was decoded there.
void PrintPreviewDecode(const std::vector<std::u16string>& pictures, const RECT& box)
{
    double longest = 0;
    for (std::size_t index = 0; index < std::min<std::size_t>(pictures.size(), 5); ++index) {
        TBitmap preview;
        const std::int64_t start = Ticks();
        DecodePreview(pictures[index], static_cast<std::uint32_t>(box.right - box.left),
                      static_cast<std::uint32_t>(box.bottom - box.top), preview);
        longest = std::max(longest, Milliseconds(Ticks() - start));
    }
    std::printf("one preview decode (%ld x %ld box): up to %.1f ms over 5 pictures\n", box.right - box.left,
                box.bottom - box.top, longest);
}

TMainFormSetup SetupFor(const std::u16string& folder, bool hidden)
{
    TMainFormSetup setup;
    setup.startHidden = hidden;
    setup.programFolder = folder;
    setup.endsProgram = false;
    // The tray is left out of the figures: with no notification area Wine waits on it.
    setup.trayNotify = [](DWORD, NOTIFYICONDATAW&) { return TRUE; };
    setup.reportError = [](const std::u16string& message) {
        std::printf("error reported: %s\n", Utf16ToUtf8(message).c_str());
    };
    return setup;
}

int Run(int pictureCount, unsigned width, bool hidden)
{
    const std::u16string folder = BenchFolder();
    const std::vector<std::u16string> pictures =
        MakePictures(folder + u"\\pictures-" + FormatNumber(static_cast<std::int32_t>(width)), pictureCount, width);
    const std::u16string dataFolder = folder + u"\\data";
    TWallpaperEngine engine(EngineSetupAt(dataFolder));
    WriteSettings(dataFolder, pictures);
    TMainFormSetup setup = SetupFor(folder, hidden);
    // No folder is watched here, so the loop below need not serve the waits.
    TLoopWaits loopWaits;
    setup.loopWaits = &loopWaits;

    TMainForm form(engine, std::move(setup));
    form.Create(GetModuleHandleW(nullptr));
    RunLoop([&] { return !form.Engine().Busy(); });  // the list is built off the window's thread
    const std::size_t rows = form.Engine().Files().size();
    RunLoop([&] { return !form.PreviewPending(); });
    SetFocus(form.FileList());
    std::printf("main window (%s): %zu rows, first preview %s\n", hidden ? "hidden" : "shown", rows,
                form.HasPreview() ? "shown" : "missing");
    PrintPreviewDecode(pictures, form.PanelFrames().PreviewBoxHere());

    TClockThread clock(GetCurrentThreadId(), form.FileList());
    clock.PressKeys(kKeyPresses);
    const TStalls keys = RunLoop(AndThen([&] { return clock.KeysLeft() == 0 && !form.PreviewPending(); }, 500), &form);
    Print("Down held (200 presses, every 30 ms)", keys);
    std::printf("  ended on row %d of %zu, %d new previews shown, preview %s\n",
                ListView_GetNextItem(form.FileList(), -1, LVNI_FOCUSED), rows, keys.previewsReady,
                form.HasPreview() ? "shown" : "missing");

    const std::int32_t before = form.Engine().CurrentID();
    const ULONGLONG applyStart = GetTickCount64();
    PostMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(main_form::idChangeNow, 0), 0);
    const TStalls apply = RunLoop(
        AndThen([&] { return form.Engine().CurrentID() != before || GetTickCount64() - applyStart > 60000; }, 500));
    const std::string applied = "apply of a " + std::to_string(width) + " x " + std::to_string(width * 2 / 3) +
                                " JPEG (Change wallpaper now, Fill)";
    Print(applied.c_str(), apply);
    std::printf("  current picture %d -> %d\n", before, form.Engine().CurrentID());
    return form.Engine().CurrentID() != before ? 0 : 1;
}

}  // namespace
}  // namespace tapistro::bench

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);
    // Hidden, the window paints nothing: what is left is the handling of the messages.
    const bool hidden = argc > 1 && std::string(argv[1]) == "--hidden";
    const int first = hidden ? 2 : 1;
    const int pictureCount = argc > first ? std::max(2, std::atoi(argv[first])) : 20;
    // A smaller width shows what the list and the window cost without the decoding.
    const unsigned width =
        argc > first + 1 ? static_cast<unsigned>(std::clamp(std::atoi(argv[first + 1]), 60, 12000)) : 6000;
    return tapistro::bench::Run(pictureCount, width, hidden);
}
