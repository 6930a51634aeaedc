// The wallpaper engine: the picture collection, applying a picture as the desktop
// wallpaper, changing it now or on the timer, the Windows start-up entry, and the
// settings file's seed and start-up load. The main window keeps one engine as a member
// and calls these operations from its handlers; the engine reaches the window only
// through EngineHost. settings.ini is read and written through the settings module
// (engine/SettingsStore.h), from the table of keys of engine/SettingsFile.h (Windows only).
//
// Failures are exceptions (EWideError and its kin, storage/StorageErrors.h) that the
// window's handler shows in a message box; pictures that cannot be decoded are no error.
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "engine/EngineHost.h"
#include "engine/SettingsStore.h"
#include "engine/WallpaperFile.h"

namespace tapistro {

class TWallpaperEngine {
public:
    // The Run entry names the running program file.
    explicit TWallpaperEngine(EngineHost& host);
    // The Run entry names `programPath` instead (tests).
    TWallpaperEngine(EngineHost& host, std::u16string programPath);
    TWallpaperEngine(const TWallpaperEngine&) = delete;
    TWallpaperEngine& operator=(const TWallpaperEngine&) = delete;

    // The main window's state, owned here for the window. FFiles is what the list shows
    // (row i is element i); FCurrentID is the row drawn bold; while FLoading is set the
    // option handlers below do nothing.
    bool FLoading = false;
    TWallpaperFiles FFiles;
    std::int32_t FCurrentID = 0;

    // The random order's generator; seeded from the clock at construction.
    void SeedRandom(std::uint32_t seed);

    std::u16string SettingsPath() const;   // <data folder>\settings.ini
    TSettingsStore Settings() const { return TSettingsStore(SettingsPath()); }
    std::u16string WallpaperPath() const;  // <data folder>\wallpaper.bmp

    // --- The collection. Adds write section "Files" and "LastID"; they do not rebuild.

    // Adds an existing file (any extension) unless FFiles already has the same picture.
    void AddWallpaperFile(const std::u16string& path);
    // Adds the picture files directly in the folder (hidden ones too, no subfolders), with
    // one write of the settings file for the whole folder.
    void AddWallpaperFolder(const std::u16string& folder);
    // Rebuilds FFiles from section "Files" (IDs 1 to "LastID" whose files exist, in ID
    // order) and hands the row count to the list.
    void ReloadWallpaperList();

    // Files and folders dropped on the window: folders add their pictures, other paths
    // are added as files; rebuilds when anything was dropped. "LastDir" is not changed.
    void AddDroppedPaths(const std::vector<std::u16string>& paths);
    // Where the add dialogs start: "LastDir" when a folder exists there, else empty.
    std::u16string DialogStartFolder() const;
    // The files chosen in the open dialog: adds them in order, stores the first one's
    // folder as "LastDir", rebuilds.
    void AddChosenFiles(const std::vector<std::u16string>& files);
    // The folder chosen in the folder browser: adds its pictures, stores it as
    // "LastDir", rebuilds.
    void AddChosenFolder(const std::u16string& folder);
    // The IDs of the rows the user removes: removes their keys and rebuilds. "LastID",
    // "CurrentID" and the files on disk stay. The window then fixes the selection.
    void RemoveWallpapers(const std::vector<std::int32_t>& ids);

    // --- Applying.

    // Decodes the listed picture of the ID, replaces wallpaper.bmp, sets the desktop
    // values with the placement box's placement, reloads the desktop and records the
    // picture as current; true when it did. A missing picture changes nothing; one that
    // cannot be decoded changes nothing but restarts a running timer. The timer gets its
    // state back on every way out.
    bool ApplyWallpaper(std::int32_t id);

    // --- Changing: the change-now button, the tray's change and "/c" at start call
    // ChangeWallpaper; the timer's tick calls ChangeTimerTick.

    // Applies the next picture that can be applied, trying each listed one at most once.
    void ChangeWallpaper();
    // Timer off, change, timer on (also when the change fails).
    void ChangeTimerTick();
    // The options' handlers, after the control has its new state.
    void ChangeOnTimerChanged();
    void MinutesChanged();
    void RandomChanged();
    // Stores the placement box's item as "Pos" (also while FLoading is set).
    void PlacementChanged();

    // --- The Windows start-up entry.

    void RunOnStartupChanged();
    void ChangeOnStartupChanged();

    // --- The settings file.

    // Seeds a missing settings.ini, then restores the window's options, the timer and
    // FCurrentID from it, while the window is being created.
    void LoadSettings();
    // Selects the current picture's row, when it is listed; the last step of creating
    // the window.
    void SelectCurrentRow();

private:
    class TAddBatch;
    class TTimerRestore;

    void SetTimerCheckedByProgram(bool checked);
    void SetMinutesTextByProgram(const std::u16string& text);
    void StoreChgTime(std::int32_t minutes);
    void WriteRunEntryFromBoxes();

    EngineHost& host_;
    std::u16string programPath_;
    // While the start-up load runs, a failed write-back of the timer does not stop it.
    bool deferWriteFailures_ = false;
    std::exception_ptr loadWriteFailure_;
    std::mt19937 random_;
};

}  // namespace tapistro

#endif
