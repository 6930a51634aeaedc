// The wallpaper engine: the picture list and the current picture, the options, applying
// a picture as the desktop wallpaper, changing it now or on the timer, the Windows
// start-up entry, and the settings file's seed and start-up load. The engine owns this
// state; the main window shows it, calls the operations below from its handlers and hears
// of every change through EngineListener. settings.ini is read and written through the
// settings module (engine/SettingsStore.h), from the table of keys of
// engine/SettingsFile.h (Windows only).
//
// Failures are exceptions (EWideError and its kin, storage/StorageErrors.h) that the
// window's handler shows in a message box; pictures that cannot be decoded are no error.
// An option's new state is kept and shown before it is written, so a failed write
// leaves the program working with what the user chose.
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/ApplyRequest.h"
#include "engine/ChangeSchedule.h"
#include "engine/DesktopMonitors.h"
#include "engine/EngineClock.h"
#include "engine/EngineListener.h"
#include "engine/EngineOptions.h"
#include "engine/FolderScan.h"
#include "engine/PictureHistory.h"
#include "engine/Placement.h"
#include "engine/SettingsStore.h"
#include "engine/ShuffleDeck.h"
#include "engine/WallpaperDraw.h"
#include "engine/WallpaperFile.h"
#include "engine/WatchedFolders.h"
#include "engine/WriteBehind.h"

namespace tapistro {

// The list that section "Files" of the settings file holds: IDs 1 to "LastID" whose files
// exist, in ID order. Asks for every picture: on any thread. The settings are `kept`, the
// engine's own document (TSettingsStore::KeptDocument), or else read from the file.
TWallpaperFiles ListStoredPictures(const std::u16string& settingsPath,
                                   std::shared_ptr<const TIniDocument> kept = nullptr);

// What an engine is made with.
struct TEngineSetup {
    // The folder of settings.ini, wallpaper.bmp and deck.txt, without a trailing backslash.
    std::u16string dataFolder;
    // The clock the timer's schedule goes by; null: the system's (tests move their own).
    EngineClock* clock = nullptr;
    // The program the Run entry names; empty: the running program file.
    std::u16string programPath;
};

class TWallpaperEngine {
public:
    TWallpaperEngine(EngineListener& listener, ChangeTimer& timer, TEngineSetup setup);
    TWallpaperEngine(const TWallpaperEngine&) = delete;
    TWallpaperEngine& operator=(const TWallpaperEngine&) = delete;

    // --- The model.

    // What the list shows: row i is element i.
    const TWallpaperFiles& Files() const noexcept { return files_; }
    // The picture on the desktop, drawn bold in the list (0: none yet).
    std::int32_t CurrentID() const noexcept { return currentID_; }
    const TEngineOptions& Options() const noexcept { return options_; }
    // Whether the timer changes the picture (a valid number of minutes; pause aside).
    bool TimerRunning() const noexcept { return timerOn_; }
    // When the timer's next change is due (seconds since 1970 UTC).
    std::int64_t NextChangeTime() const noexcept { return schedule_.Next(); }
    const TPictureHistory& History() const noexcept { return history_; }
    const TShuffleDeck& Deck() const noexcept { return deck_; }
    std::u16string DeckPath() const;  // <data folder>\deck.txt
    // deck.txt is written behind the caller's thread (and at the engine's end, what waits):
    // waits until it holds the deck as last stored.
    void FlushDeck();

    // The random order's generator; seeded from the clock at construction.
    void SeedRandom(std::uint32_t seed);
    // Other monitors than the system's (tests).
    void UseMonitors(DesktopMonitors& monitors) noexcept { monitors_ = &monitors; }
    // The pictures on the monitors when Fill, Fit or Span last drew them, the primary's first.
    const std::vector<std::int32_t>& MonitorPictures() const noexcept { return monitorPictures_; }

    std::u16string SettingsPath() const;  // <data folder>\settings.ini
    TSettingsStore Settings() const { return TSettingsStore(SettingsPath(), &settingsCache_); }
    // From now on a write that leaves settings.ini at least that big (in the kept
    // document's bytes) is made behind the call, on another thread (TSettingsCache); a
    // failure is told by `failed`, on that thread, and raised by
    // Settings().RaiseWriteFailure(). The list should then be built again from the file.
    void WriteSettingsBehind(std::size_t fromBytes, std::function<void()> failed)
    {
        settingsCache_.WriteBehind(fromBytes, std::move(failed));
    }
    std::u16string WallpaperPath() const;  // <data folder>\wallpaper.bmp

    // --- The collection. Adds write section "Files" and "LastID"; they do not rebuild.

    // Adds an existing file (any extension) unless the list already has the same picture.
    void AddWallpaperFile(const std::u16string& path);
    // Adds the picture files of the folder (hidden ones too) and, with `subfolders`, of
    // the folders below it (engine/FolderScan.h), with one write of the settings file for
    // the whole folder.
    void AddWallpaperFolder(const std::u16string& folder, bool subfolders = false);
    // Rebuilds the list from section "Files" (IDs 1 to "LastID" whose files exist, in ID
    // order) and tells the listener.
    void ReloadWallpaperList();
    // The same in two halves, so that a big list is built on another thread: note the
    // generation, build the list there (ListStoredPictures), then take it here. A list
    // built here since the generation was noted is newer: the one taken is dropped then
    // (false).
    std::uint64_t ListGeneration() const noexcept { return listGeneration_; }
    bool TakeWallpaperList(TWallpaperFiles files, std::uint64_t begunAt);

    // Files and folders dropped on the window: folders add their pictures, with their
    // subfolders' as last chosen in the folder browser; other paths are added as files;
    // rebuilds when anything was dropped. "LastDir" is not changed.
    void AddDroppedPaths(const std::vector<std::u16string>& paths);
    // The same with the paths looked through already, maybe on another thread
    // (ScanDroppedPaths with SubfoldersChoice()), and the list edited in place instead of
    // rebuilt (see EditedListInPlace).
    void AddDroppedPaths(const TAddScan& dropped);
    // Where the add dialogs start: "LastDir" when a folder exists there, else empty.
    std::u16string DialogStartFolder() const;
    // "Include subfolders" as the user last chose it ("Subfolders"; unticked at first).
    bool SubfoldersChoice() const;
    // The files chosen in the open dialog: adds them in order, stores the first one's
    // folder as "LastDir", edits the list in place.
    void AddChosenFiles(const std::vector<std::u16string>& files);
    // The folder chosen in the folder browser: adds its pictures (and its subfolders',
    // when ticked), stores it as "LastDir" and the choice as "Subfolders" in the add's
    // one write, rebuilds.
    void AddChosenFolder(const std::u16string& folder, bool subfolders);
    // The same with the folder looked through already (ScanChosenFolder), the list edited
    // in place.
    void AddChosenFolder(const TAddScan& chosen);
    // The IDs of the rows the user removes: removes their keys and their rows. "LastID",
    // "CurrentID" and the files on disk stay. The window then fixes the selection.
    // Pictures of a watched folder stay out of its rescans.
    void RemoveWallpapers(const std::vector<std::int32_t>& ids);
    // The adds and removals the window makes edit the list as they edit the file, for a
    // rebuild with a big library takes seconds. A list being built meanwhile from the file
    // as it was is not taken (TakeWallpaperList); a stored picture whose file came back
    // is listed by the next rebuild, which the window starts after an add.

    // --- The watched folders: "Add folder..." and dropped folders are remembered with
    // their choice of subfolders (section "Folders") and looked through again when they
    // change.

    std::vector<TWatchedFolder> WatchedFolders() const;
    // Looks through the watched folder of that path again: pictures that appeared join
    // the list under new IDs (one write for them all), pictures gone leave it as missing
    // files do, pictures the user removed stay out. A folder that is not there, or whose
    // drive is not, is no error: its pictures are not listed until it comes back. A
    // picture renamed or moved within the folder is a picture gone and a new one.
    // Rebuilds the list.
    void RescanWatchedFolder(const std::u16string& folder);
    // The same for every watched folder, once at start: pictures added while the program
    // did not run join the list.
    void RescanWatchedFolders();
    // The same in halves, so the look through the folders can run on another thread: the
    // watched folders of those paths, then what ScanWatchedFolder (engine/FolderScan.h)
    // found in them, written to the settings file; the list is then rebuilt.
    std::vector<TWatchedFolder> WatchedFoldersAt(const std::vector<std::u16string>& paths) const;
    void TakeScannedFolders(const std::vector<TScannedFolder>& scanned);
    // The watched folders whose every listed picture is among `ids` (a folder with none
    // listed is not one of them).
    std::vector<std::u16string> FoldersEmptiedBy(const std::vector<std::int32_t>& ids) const;
    // Stops watching the folders; their listed pictures stay.
    void ForgetWatchedFolders(const std::vector<std::u16string>& folders);

    // --- Applying. Each operation plans a drawing (TDrawJob, engine/WallpaperDraw.h),
    // which DrawWallpaper carries out on any thread, and takes its result back on the
    // engine's thread; a change may try several pictures so. The operations below run the
    // drawing in place; the window runs the same ones through TApplyQueue, off its thread.

    // Begins the request's operation: the job to draw, or nothing when the operation ended
    // at once (nothing to do). One operation at a time.
    std::optional<TDrawJob> BeginApply(const TApplyRequest& request);
    // The drawing's result: the job to draw next (a change passing over a damaged picture),
    // or nothing when the operation ended. A failure the result carries (a file that could
    // not be opened or written) is raised here once the operation has ended.
    std::optional<TDrawJob> FinishDraw(TDrawResult result);
    // An operation waits for its drawing.
    bool Applying() const noexcept { return operation_.has_value(); }

    // Decodes the listed picture of the ID, replaces wallpaper.bmp, sets the desktop
    // values with the chosen placement, reloads the desktop and records the picture as
    // current; true when it did. A missing picture changes nothing; one that cannot be
    // decoded changes nothing but restarts a running timer. The timer gets its state back
    // on every way out.
    bool ApplyWallpaper(std::int32_t id);

    // --- Changing: the change-now button and the tray's change call ChangeWallpaper; the
    // timer's tick calls ChangeTimerTick. "/c" at start is a change only while this run
    // has put no picture on the desktop (TApplyRequest::Kind::ChangeAtStart): an overdue
    // timer's change that came first is the start's one change.

    // "Next picture": after going back, the next picture of the history; else the next
    // picture that can be applied, trying each listed one at most once.
    void ChangeWallpaper();
    // "Previous picture": back through the pictures applied before, passing over those no
    // longer listed or that cannot be applied; false at the oldest.
    bool ShowPreviousPicture();
    // The timer's tick: the change when it is due and nothing must wait for it (a
    // full-screen program, presentation mode, battery saver), with the timer off during the
    // change and counting anew after it; otherwise the timer waits on.
    void ChangeTimerTick();
    // The computer woke from sleep: a change that fell due meanwhile comes now, once.
    void Resumed();
    // The monitors changed (resolution, one added or removed, DPI, orientation) and have
    // settled: the pictures on them are drawn again for the new layout, with no change of
    // picture. Only Fill, Fit and Span draw for the monitors; the others are left to the
    // system.
    void DisplayChanged();
    // The list's row of the current picture's file, when it is listed.
    std::optional<std::size_t> CurrentRow() const;

    // --- The options, as the user sets them. Each keeps the new state, tells the
    // listener, then stores it.

    void SetPlacement(TPlacement placement);  // stored as "Pos"
    void SetRandom(bool random);
    // "Different picture on each monitor", from the next change on. Stored as
    // "PicturePerMonitor".
    void SetPicturePerMonitor(bool picturePerMonitor);
    // Ticked: the minutes box is enabled with 30; unticked: disabled with 0. The number
    // then acts as if typed.
    void SetChangeOnTimer(bool changeOnTimer);
    // The minutes box's number (DecideMinutes): 1 to 720 (the largest when above it) runs
    // the timer at that many minutes, counting anew; 0 or less stops it and stores 0.
    void SetMinutes(std::int32_t minutes);
    // The Run entry follows the two boxes. Unticking the run box unticks and disables
    // the change box without storing it.
    void SetRunOnStartup(bool runOnStartup);
    void SetChangeOnStartup(bool changeOnStartup);
    // "Pause changes": the timer's changes wait until it is unticked; then a change that
    // fell due meanwhile comes at once. Stored as "Paused".
    void SetPaused(bool paused);

    // --- The settings file.

    // Seeds a missing settings.ini, then restores the options, the timer and the current
    // picture from it, once at start. The timer starts at 30 minutes and then takes the
    // stored number, each written back as when the user sets them; when a write fails,
    // the rest still loads and the first failure is raised at the end. The next change
    // comes at the stored time ("NextChange", left in the file as it is) unless the
    // interval was replaced or the time cannot be gone on from; then it counts from now.
    void LoadSettings();
    // Selects the current picture's row, when it is listed; the last step of creating
    // the window.
    void SelectCurrentRow();

private:
    class TAddBatch;
    // An operation of applying, between its drawings.
    struct TOperation {
        TApplyRequest::Kind kind = TApplyRequest::Kind::Apply;
        bool stopsTimer = true;           // a redraw leaves the timer alone
        bool timerHeld = false;           // the timer is off until the operation ends
        bool restoreTimerOn = false;      // the timer's state then
        bool onTimer = false;             // the timer's change: the timer counts anew from its end
        std::int32_t from = 0;            // a change goes on after this picture
        TPictureHistory trial;            // going back or on through the history
        bool historyDone = false;         // a change has gone past the history's end
        std::vector<std::int32_t> tried;  // pictures of the change order that failed
        bool deckUsed = false;
        std::int32_t id = 0;                      // the picture being drawn
        std::optional<std::size_t> historyPlace;  // its place, when it comes from the history
    };

    void RescanFolders(const std::vector<TWatchedFolder>& folders);
    void EditedListInPlace(std::size_t firstNewRow);
    // Runs the request's operation to its end, drawing in place; whether it applied a picture.
    bool RunInPlace(const TApplyRequest& request);
    std::optional<TDrawJob> BeginOperation(const TApplyRequest& request);
    std::optional<TDrawJob> BeginTimerTick();
    std::optional<TDrawJob> BeginRedraw();
    void StartOperation(TOperation operation);
    // The timer is off while a picture is drawn, so no tick starts a second change.
    void HoldTimer();
    // The next picture the operation tries, or its end when none is left.
    std::optional<TDrawJob> NextAttempt();
    std::optional<std::int32_t> NextInChangeOrder(TOperation& operation);
    void EndOperation(bool applied);
    // The job that draws `wanted` (the primary's picture first, each listed) as the options
    // say, for every monitor when the placement is drawn by the program.
    TDrawJob PlanDraw(const std::vector<std::int32_t>& wanted);
    // The pictures after `primary` in the change order, without drawing them from the deck.
    std::vector<TPictureRef> MorePictures(std::int32_t primary, std::size_t count);
    // The drawing tried those of them: they leave the deck's round now.
    void TakeMorePictures(std::int32_t primary, const std::vector<std::int32_t>& tried);
    void CommitPicture(const TDrawResult& result);
    void CommitRedraw(const TDrawResult& result);
    // The picture after which a change goes on: the last monitor's when each has its own.
    std::int32_t LastShownID() const;
    void SetTimerRunning(bool running, std::int64_t now);
    // The timer runs every that many minutes (0: not at all), counting from now.
    void RunTimerEvery(std::int32_t minutes);
    // The interval begins anew at `now`, and the timer waits for it.
    void StartCountdown(std::int64_t now);
    // The timer waits for the schedule's next time (paused: not at all).
    void ArmTimer(std::int64_t now);
    void StoreChgTime(std::int32_t minutes);
    // At start, with the timer switched on: goes on from the stored next time and keeps it,
    // or else stores the time the timer counts to.
    void ContinueCountdown(std::optional<std::int64_t> storedNext);
    void StoreNextChangeIn(TIniDocument& settings) const;
    void LoadDeck();
    void SaveDeck();
    void WriteRunEntryFromOptions();

    EngineListener& listener_;
    ChangeTimer& timer_;
    std::u16string dataFolder_;
    EngineClock& clock_;
    std::u16string programPath_;
    TEngineOptions options_;
    TWallpaperFiles files_;
    std::int32_t currentID_ = 0;
    std::vector<std::int32_t> monitorPictures_;
    DesktopMonitors* monitors_;
    bool timerOn_ = false;
    bool keepStoredNextChange_ = false;  // the load switches the timer on: NextChange stays as stored
    std::optional<TOperation> operation_;
    std::uint64_t listGeneration_ = 0;    // lists taken so far
    bool lastApplied_ = false;            // the last operation put a picture on the desktop
    bool pictureChangedThisRun_ = false;  // a picture was put on the desktop: "/c" is done
    TChangeSchedule schedule_;
    TPictureHistory history_;
    TShuffleDeck deck_;
    std::mt19937 random_;
    mutable TSettingsCache settingsCache_;  // the window's thread's own
    TWriteBehind deckWriter_;               // of deck.txt
};

}  // namespace tapistro

#endif
