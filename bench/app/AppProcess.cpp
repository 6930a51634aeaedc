#include "AppProcess.h"

#include <tlhelp32.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "BenchListener.h"
#include "BenchPictures.h"
#include "app/DataFolder.h"
#include "app/MainFormIds.h"
#include "engine/settings/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"

namespace tapistro::bench {
namespace {

struct TWindowSearch {
    DWORD processId;
    bool shownOnly;
    bool found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<TWindowSearch*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (processId != search.processId || (search.shownOnly && !IsWindowVisible(window)) ||
        std::wstring_view(className) != main_form::kWindowClass)
        return TRUE;
    search.found = true;
    return FALSE;
}

double Seconds(const FILETIME& time)
{
    const ULONGLONG ticks = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<double>(ticks) / 1e7;
}

}  // namespace

std::u16string ProgramBesideThis()
{
    wchar_t buffer[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
    return FolderOf(FromWide(std::wstring_view(buffer, length))) + u"\\Tapistro.exe";
}

TBenchDataFolder::TBenchDataFolder()
{
    SetUpDataFolder();
    path_ = DataFolder;
    putAside_ = path_ + u".before-bench";
    if (TapistroRuns() || HasFolder(putAside_)) {
        std::printf("Tapistro runs, or %ls is left from a run that did not end: nothing measured\n",
                    ToWide(putAside_).c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::rename(Fs(path_), Fs(putAside_), ignored);
    usable_ = true;
}

TBenchDataFolder::~TBenchDataFolder()
{
    if (!usable_) return;
    Empty();
    std::error_code ignored;
    if (HasFolder(putAside_)) std::filesystem::rename(Fs(putAside_), Fs(path_), ignored);
}

void TBenchDataFolder::Empty() const
{
    std::error_code ignored;
    std::filesystem::remove_all(Fs(path_), ignored);
}

std::optional<TStartedProcess> StartProcess(std::wstring commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::printf("  could not start %ls (error %lu)\n", commandLine.c_str(), GetLastError());
        return std::nullopt;
    }
    return TStartedProcess{TOwnedKernelHandle(process.hProcess), TOwnedKernelHandle(process.hThread),
                           process.dwProcessId};
}

void EndProcess(const TStartedProcess& started)
{
    TerminateProcess(started.process.Get(), 0);
    WaitForSingleObject(started.process.Get(), 10000);
}

void WriteListedSettings(const std::u16string& dataFolder, const std::vector<std::u16string>& folders,
                         bool randomChangeOnStartup)
{
    std::filesystem::create_directories(Fs(dataFolder));
    TBenchListener listener(dataFolder);
    TWallpaperEngine engine(listener, listener, {dataFolder, nullptr, u"C:\\Tapistro.exe"});
    WriteFileBytes(engine.SettingsPath(), SettingsSeedBytes());
    for (const std::u16string& folder : folders)
        engine.AddChosenFolder(folder, true);
    if (!randomChangeOnStartup) return;
    engine.SetFlag(TEngineOption::Random, true);
    engine.SetChangeOnStartup(true);
}

bool HasMainWindow(DWORD processId, bool shownOnly)
{
    TWindowSearch search{processId, shownOnly, false};
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool TapistroRuns()
{
    const TOwnedKernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, L"Tapistro"));
    return mutex.Get() != nullptr;
}

double ProcessorSeconds(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
    return Seconds(kernel) + Seconds(user);
}

int ThreadCount(DWORD processId)
{
    const TOwnedKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry))
        if (entry.th32OwnerProcessID == processId) ++count;
    return count;
}

}  // namespace tapistro::bench
