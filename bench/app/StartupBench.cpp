// Prints how long Tapistro.exe takes from its start until its main window shows, and its
// private memory then, with a list of 10 pictures and with one of 100,000 (in 100 subfolders
// of one watched folder), each beside its target: at most 1 s and at most 40 MB with the big
// list.
//   startup_bench [pictures]   (default 100000)
// Tapistro.exe is the one beside this program. It runs on the data folder it would use for
// the user who runs the bench (%APPDATA%\Tapistro): a folder there is put aside for the run
// and put back afterwards, and the bench refuses to run while Tapistro runs. Use a Wine
// prefix of the bench's own, with a virtual desktop (the tray answers at once there; with no
// tray, adding the tray icon waits about 2 s under Wine), as bench/app/CMakeLists.txt shows.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "AppProcess.h"
#include "BenchPictures.h"
#include "engine/settings/SettingsFile.h"
#include "storage/TextConv.h"

namespace tapistro::bench {
namespace {

constexpr int kFolders = 100;
constexpr int kRuns = 2;
constexpr DWORD kPatienceMilliseconds = 120000;
constexpr DWORD kLookSettleMilliseconds = 9000;

struct TStartFigures {
    double seconds = -1;
    double privateMegabytes = 0;         // a second after the window shows
    double settledPrivateMegabytes = 0;  // once the start's look through the folders is done
};

TStartFigures MeasureStart(const std::u16string& program)
{
    TStartFigures figures;
    const auto start = TClock::now();
    const std::optional<TStartedProcess> started = StartProcess(L"\"" + ToWide(program) + L"\"");
    if (!started) return figures;
    while (SecondsSince(start) * 1000 < kPatienceMilliseconds) {
        if (HasMainWindow(started->id, true)) {
            figures.seconds = SecondsSince(start);
            break;
        }
        if (WaitForSingleObject(started->process.Get(), 2) == WAIT_OBJECT_0) break;
    }
    // The list comes a moment after the window shows, and the look through the watched
    // folder a few seconds later: memory is taken once each has had its time.
    Sleep(1000);
    figures.privateMegabytes = PrivateMegabytes(started->process.Get());
    Sleep(kLookSettleMilliseconds);
    figures.settledPrivateMegabytes = PrivateMegabytes(started->process.Get());
    EndProcess(*started);
    return figures;
}

void MeasureStarts(const std::u16string& program, const char* listName)
{
    for (int run = 1; run <= kRuns; ++run) {
        const TStartFigures figures = MeasureStart(program);
        if (figures.seconds < 0) {
            std::printf("  %s, run %d: the main window did not show\n", listName, run);
            continue;
        }
        std::printf("start-up to the window shown, %s, run %d: %.2f s (target at most 1 s); private memory %.1f MB, "
                    "10 s later %.1f MB (target at most 40 MB)\n",
                    listName, run, figures.seconds, figures.privateMegabytes, figures.settledPrivateMegabytes);
    }
}

}  // namespace
}  // namespace tapistro::bench

int main(int argc, char** argv)
{
    using namespace tapistro;
    using namespace tapistro::bench;
    const int pictureCount = argc > 1 ? std::max(kFolders, std::atoi(argv[1])) / kFolders * kFolders : 100000;
    const std::u16string program = ProgramBesideThis();
    const TBenchDataFolder dataFolder;
    if (!dataFolder.Usable()) return 2;

    const std::u16string root = FreshTempFolder(u"tapistro-startup-bench");
    auto start = TClock::now();
    const std::u16string big = KeptPictureTree(kFolders, pictureCount / kFolders);
    MakePictureTree(root + u"\\few", 1, 10);
    std::printf("set-up: %d + 10 small JPEGs: %.2f s\n", pictureCount, SecondsSince(start));

    WriteListedSettings(dataFolder.Path(), {root + u"\\few"});
    MeasureStarts(program, "10 pictures");
    dataFolder.Empty();
    WriteListedSettings(dataFolder.Path(), {big});
    std::printf("settings.ini with %d pictures: %.0f KB\n", pictureCount,
                static_cast<double>(std::filesystem::file_size(Fs(SettingsFilePath(dataFolder.Path())))) / 1024);
    MeasureStarts(program, "100,000 pictures");

    std::error_code ignored;
    std::filesystem::remove_all(Fs(root), ignored);
    return 0;
}
