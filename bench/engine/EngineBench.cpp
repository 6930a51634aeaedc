// Prints how long the engine takes for its heavy operations under Wine, each on a fresh data
// folder under %TEMP%, every figure beside its target:
//   engine_bench [pictures]   (default 100000, in 100 subfolders of one folder)
// - adding the folder with its subfolders (AddWallpaperFolder(folder, true)), at most 5 s;
// - rebuilding that list (RebuildList, in place), at most 1 s;
// - reading every picture's shape from its header, the first time "Match pictures to
//   monitors" is ticked (off the window's thread), and a start's build of that list with
//   shapes.dat there: the rebuild's target;
// - applying a 24-megapixel JPEG with that list loaded, against the same apply with a list of
//   10 pictures: the same time;
// - a dropped picture's add, a removal, an option's change and a random change with that
//   list, on the window's thread: each step of picture work there at most 50 ms (settings.ini
//   is written behind, as the window writes it). Those run as the window runs them, their
//   work off the thread and back through a TUiThread; only the time on this thread counts.
// The pictures are one small real JPEG written again and again; making them is set-up, done
// once and kept under %TEMP% for the next runs (bench/engine/BenchPictures.h).
//
// How to run it (by hand; no CI stage runs it): build the windows-bench preset, then in one
// shell, with a Wine prefix of the benchmark's own,
//   cmake --preset windows-bench && cmake --build --preset windows-bench -j1
//   . scripts/wine-env.sh; export WINEPREFIX=<prefix>; tapistro_ensure_display; tapistro_ensure_prefix
//   wine build/windows-bench/bin/engine_bench.exe
// The start-up and memory of Tapistro.exe with such a list: bench/app (startup_bench).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "BenchListener.h"
#include "BenchPictures.h"
#include "engine/work/FolderScan.h"
#include "engine/settings/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "win/UiThread.h"
#include "storage/FileIO.h"
#include "storage/NumberText.h"
#include "storage/TextConv.h"

namespace tapistro::bench {
namespace {

constexpr int kFolders = 100;
constexpr int kApplyRuns = 3;

struct TFixture {
    explicit TFixture(const std::u16string& folder)
        : listener(folder), engine(listener, listener, {folder, nullptr, u"C:\\Tapistro.exe"})
    {
        std::filesystem::create_directories(Fs(listener.DataFolderPath()));
        WriteFileBytes(engine.SettingsPath(), SettingsSeedBytes());
    }
    TBenchListener listener;
    TWallpaperEngine engine;
};

double SettingsKilobytes(const TWallpaperEngine& engine)
{
    return static_cast<double>(std::filesystem::file_size(Fs(engine.SettingsPath()))) / 1024;
}

std::int32_t LastListedID(const TWallpaperEngine& engine)
{
    return engine.Files().back().id;
}

// Runs what the engine's threads post back to `ui` until the engine is idle: the seconds
// spent on this thread (the window's) running it, without the waits for the threads.
double WindowThreadSecondsUntilIdle(const TWallpaperEngine& engine, const TUiThread& ui)
{
    double seconds = 0;
    while (engine.Busy()) {
        MSG message{};
        if (!PeekMessageW(&message, ui.Window(), 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
            continue;
        }
        const auto start = TClock::now();
        DispatchMessageW(&message);
        seconds += SecondsSince(start);
    }
    return seconds;
}

// The fastest of a few applies of the list's last picture, drawn in place.
double FastestApply(TWallpaperEngine& engine, const char* name)
{
    double fastest = 1e9;
    for (int run = 1; run <= kApplyRuns; ++run) {
        const std::int32_t id = LastListedID(engine);
        const auto start = TClock::now();
        engine.Apply({TApplyRequest::Kind::Apply, id});
        if (engine.CurrentID() != id) std::printf("  the apply failed!\n");
        const double seconds = SecondsSince(start);
        std::printf("  apply with %s, run %d: %.3f s\n", name, run, seconds);
        fastest = std::min(fastest, seconds);
    }
    return fastest;
}

std::size_t RowsWithShapes(const TWallpaperFiles& files)
{
    return static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(), [](const TWallpaperFile& file) { return file.shapeRead; }));
}

// "Match pictures to monitors" ticked with the list of `listed` for the first time: every
// header is read off the window's thread, a batch at a time, and shapes.dat written behind.
// Then a start's build of the list with shapes.dat there, against the same build without it.
void MeasureShapes(const std::u16string& folder, const TWallpaperEngine& listed)
{
    TFixture shaped(folder);
    WriteFileBytes(shaped.engine.SettingsPath(), ReadFileBytes(listed.SettingsPath()));
    shaped.engine.RebuildList();
    const TUiThread ui;
    shaped.engine.UsePoster(ui.Poster());
    auto start = TClock::now();
    shaped.engine.SetFlag(TEngineOption::MatchShapes, true);
    const double windowSeconds = WindowThreadSecondsUntilIdle(shaped.engine, ui);
    const double readSeconds = SecondsSince(start);
    shaped.engine.Flush();
    std::printf("first reading of the shapes of %zu pictures (headers off the window's thread): %.2f s, of which "
                "%.3f s on the window's thread; %zu shapes read, shapes.dat %.0f KB\n",
                shaped.engine.Files().size(), readSeconds, windowSeconds, RowsWithShapes(shaped.engine.Files()),
                static_cast<double>(std::filesystem::file_size(Fs(shaped.engine.ShapesPath()))) / 1024);
    start = TClock::now();
    const TWallpaperFiles withCache =
        ListStoredPictures(shaped.engine.SettingsPath(), nullptr, shaped.engine.ShapesPath());
    const double cachedSeconds = SecondsSince(start);
    start = TClock::now();
    const std::size_t withoutCache = ListStoredPictures(shaped.engine.SettingsPath()).size();
    std::printf("a start's list build with shapes.dat: %zu pictures, %zu with their shapes, %.2f s; without it %zu "
                "pictures, %.2f s (target at most 1 s, the rebuild's)\n",
                withCache.size(), RowsWithShapes(withCache), cachedSeconds, withoutCache, SecondsSince(start));
}

}  // namespace
}  // namespace tapistro::bench

int main(int argc, char** argv)
{
    using namespace tapistro;
    using namespace tapistro::bench;
    const int pictureCount = argc > 1 ? std::max(kFolders, std::atoi(argv[1])) / kFolders * kFolders : 100000;
    const std::u16string root = FreshTempFolder(u"tapistro-engine-bench");

    auto start = TClock::now();
    const std::u16string pictures = KeptPictureTree(kFolders, pictureCount / kFolders);
    const std::u16string jpeg = root + u"\\photo-6000x4000.jpg";
    WriteFileBytes(jpeg, EncodeJpeg(6000, 4000));
    std::printf("set-up: %d small JPEGs in %d subfolders, and a 24-megapixel JPEG (%.1f MB): %.2f s\n", pictureCount,
                kFolders, static_cast<double>(std::filesystem::file_size(Fs(jpeg))) / 1e6, SecondsSince(start));

    const double baseMegabytes = OwnPrivateMegabytes();
    TFixture big(root + u"\\big");
    start = TClock::now();
    big.engine.AddWallpaperFolder(pictures, true);
    const double folderAddSeconds = SecondsSince(start);
    big.engine.Settings().Flush();
    std::printf("add a folder of %d pictures with its subfolders: %.2f s, %.2f s with settings.ini written (target at "
                "most 5 s; settings.ini %.0f KB)\n",
                pictureCount, folderAddSeconds, SecondsSince(start), SettingsKilobytes(big.engine));

    start = TClock::now();
    big.engine.RebuildList();
    std::printf("rebuild a list of %zu pictures: %.2f s (target at most 1 s)\n", big.engine.Files().size(),
                SecondsSince(start));
    start = TClock::now();
    const std::size_t builtFromFile = ListStoredPictures(big.engine.SettingsPath()).size();
    std::printf("  the same list built from settings.ini read anew (as after a hand edit): %zu pictures, %.2f s\n",
                builtFromFile, SecondsSince(start));
    std::printf("private memory with that list loaded: %.1f MB more than before the add\n",
                OwnPrivateMegabytes() - baseMegabytes);
    const bool bigListed = big.engine.Files().size() == static_cast<std::size_t>(pictureCount);
    MeasureShapes(root + u"\\shaped", big.engine);

    TFixture few(root + u"\\few");
    for (int n = 1; n <= 9; ++n)
        few.engine.AddWallpaperFile(pictures + u"\\set001\\IMG_" + u"00000" + FormatNumber(n) + u".jpg");
    few.engine.AddWallpaperFile(jpeg);
    big.engine.AddWallpaperFile(jpeg);
    std::printf("apply the 24-megapixel JPEG, with %zu and with %zu pictures listed:\n", few.engine.Files().size(),
                big.engine.Files().size());
    const double fewSeconds = FastestApply(few.engine, "10 pictures");
    const double bigSeconds = FastestApply(big.engine, "the big list");
    std::printf("apply, fastest of %d: %.3f s with 10 pictures, %.3f s with %zu (%+.3f s; target the same time)\n",
                kApplyRuns, fewSeconds, bigSeconds, big.engine.Files().size(), bigSeconds - fewSeconds);

    // What the window's thread does for a user's add and removal with the big list: the look
    // through what was dropped, and the rebuild after, run on other threads; the add's take
    // and the rebuild's take run here.
    const TUiThread ui;
    big.engine.UsePoster(ui.Poster());
    for (int run = 1; run <= kApplyRuns; ++run) {
        const std::u16string dropped = root + u"\\dropped-" + FormatNumber(run) + u".jpg";
        WriteFileBytes(dropped, EncodeJpeg(64, 48, static_cast<unsigned>(run)));
        start = TClock::now();
        big.engine.AddDroppedPaths({dropped});
        const double addSeconds = SecondsSince(start) + WindowThreadSecondsUntilIdle(big.engine, ui);
        start = TClock::now();
        big.engine.RemoveWallpapers({LastListedID(big.engine)});
        const double removeSeconds = SecondsSince(start);
        start = TClock::now();
        big.engine.SetFlag(TEngineOption::Random, !big.engine.Options().random);
        std::printf("on the window's thread with %zu pictures listed, run %d: add a dropped picture %.3f s, remove one "
                    "%.3f s, tick an option %.3f s (no step of picture work over 50 ms)\n",
                    big.engine.Files().size(), run, addSeconds, removeSeconds, SecondsSince(start));
    }

    // A random change with that list, as the window makes it: the plan and the taking of the
    // drawing on the window's thread, the drawing on another. The shuffle deck of the whole
    // list is stored at each change. Right after another change, settings.ini is still being
    // written behind for that one; changes minutes apart find the writes done.
    big.engine.SetFlag(TEngineOption::Random, true);
    const auto randomChange = [&](const char* when, int run) {
        start = TClock::now();
        big.engine.Apply({TApplyRequest::Kind::Change});
        const double planSeconds = SecondsSince(start);
        const double finishSeconds = WindowThreadSecondsUntilIdle(big.engine, ui);
        std::printf("on the window's thread with %zu pictures listed, a random change %s, run %d: %.3f s, the deck "
                    "included (%.3f s to plan it, %.3f s to take the drawing; each at most 50 ms)\n",
                    big.engine.Files().size(), when, run, planSeconds + finishSeconds, planSeconds, finishSeconds);
    };
    for (int run = 1; run <= kApplyRuns; ++run)
        randomChange("right after another", run);
    for (int run = 1; run <= kApplyRuns; ++run) {
        big.engine.Flush();
        randomChange("once the last one's files are written", run);
    }

    // "Add folder..." as the window makes it: the look, and the leaving out of what is
    // stored, on another thread; the window's thread takes what is left, and the rebuild's
    // list.
    const auto addChosenFolder = [&](TWallpaperEngine& engine, const char* what) {
        engine.UsePoster(ui.Poster());
        start = TClock::now();
        engine.AddChosenFolder(pictures, true);
        const double seconds = SecondsSince(start) + WindowThreadSecondsUntilIdle(engine, ui);
        std::printf("on the window's thread: an add of the folder of %d pictures, %s: %.3f s\n", pictureCount, what,
                    seconds);
    };
    addChosenFolder(big.engine, "again (all stored)");
    {
        TFixture fresh(root + u"\\fresh");
        addChosenFolder(fresh.engine, "into an empty list (all new)");
    }
    // A new picture in the watched library: the look through the folder, and the leaving out
    // of the stored pictures, run on another thread; the window's thread takes what it found.
    for (int run = 1; run <= kApplyRuns; ++run) {
        const std::u16string arrived = pictures + u"\\set001\\arrived-" + FormatNumber(run) + u".jpg";
        WriteFileBytes(arrived, EncodeJpeg(64, 48, static_cast<unsigned>(run + 10)));
        start = TClock::now();
        big.engine.FoldersChanged({pictures});
        const double seconds = SecondsSince(start) + WindowThreadSecondsUntilIdle(big.engine, ui);
        std::printf("run %d, a look through the watched library with one new picture: %.3f s on the window's thread "
                    "(%zu listed)\n",
                    run, seconds, big.engine.Files().size());
        DeleteFileW(ToWide(arrived).c_str());
    }

    std::error_code ignored;
    std::filesystem::remove_all(Fs(root), ignored);
    return bigListed && few.engine.CurrentID() == LastListedID(few.engine) ? 0 : 1;
}
