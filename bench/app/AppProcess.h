// What the app benchmarks share: Tapistro.exe beside the bench, a settings.ini written as the
// program writes it, a look for the program's main window, and what a process costs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tapistro::bench {

std::u16string ProgramBesideThis();

// A settings.ini in the data folder listing every picture under each of `folders`, written
// by the engine as "Add folder..." writes it: each folder is watched, so a start looks it
// through too. No folders: the seed alone, an empty list. With `randomChangeOnStartup`, the
// program changes the wallpaper to a picture of the random order when it starts.
void WriteListedSettings(const std::u16string& dataFolder, const std::vector<std::u16string>& folders,
                         bool randomChangeOnStartup = false);

// The process has made its main window (shown, when `shownOnly`).
bool HasMainWindow(DWORD processId, bool shownOnly);

// Another Tapistro holds its single-instance mutex.
bool TapistroRuns();

// Processor time, kernel and user, the process has used so far.
double ProcessorSeconds(HANDLE process);

// How many threads the process has now.
int ThreadCount(DWORD processId);

}  // namespace tapistro::bench
