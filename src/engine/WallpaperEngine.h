// The wallpaper engine: the picture list and the current picture, the options, applying
// a picture as the desktop wallpaper, changing it now or on the timer, the Windows
// start-up entry, and the settings file's seed and start-up load. The engine owns this
// state and its work: it queues, merges and orders the adds, the looks through watched
// folders, the list's builds and the drawings, runs each off its thread
// (engine/BackgroundJob.h) and takes the result back on it through the poster it is
// given (engine/Post.h). The main window shows the state, calls one operation below per command and
// hears of every change through TEngineListener. settings.ini is read and written through
// the settings module (engine/SettingsStore.h), from the table of keys of
// engine/SettingsFile.h (Windows only).
// The preview of the focused row is the engine's work as well: it is decoded off the
// thread (engine/PreviewLoader.h), and only the newest request's reaches the window.
//
// Failures are exceptions (EWideError and its kin, storage/StorageErrors.h) that the
// window's handler shows in a message box; pictures that cannot be decoded are no error.
// An option's new state is kept and shown before it is written, so a failed write
// leaves the program working with what the user chose.
#pragma once

#ifdef _WIN32

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/work/ApplyQueue.h"
#include "engine/work/ApplyRequest.h"
#include "engine/threads/BackgroundJob.h"
#include "engine/choosing/ChangeSchedule.h"
#include "engine/desktop/DesktopMonitors.h"
#include "engine/work/DrawThread.h"
#include "engine/work/EngineClock.h"
#include "engine/EngineListener.h"
#include "engine/model/EngineOptions.h"
#include "engine/model/FlagOptions.h"
#include "engine/work/FolderScan.h"
#include "engine/threads/LatestWorker.h"
#include "engine/desktop/LockScreenStep.h"
#include "engine/choosing/PictureHistory.h"
#include "engine/model/PictureShape.h"
#include "engine/threads/Post.h"
#include "engine/model/Placement.h"
#include "engine/work/PreviewLoader.h"
#include "engine/settings/SettingsStore.h"
#include "engine/model/ShapeCache.h"
#include "engine/choosing/ShuffleDeck.h"
#include "engine/desktop/WallpaperDraw.h"
#include "engine/model/WallpaperFile.h"
#include "engine/model/WatchedFolders.h"
#include "win/FolderWatcher.h"

namespace tapistro {

// The list that section "Files" of the settings file holds: IDs 1 to "LastID" whose files
// exist, in ID order. Asks for every picture: on any thread. The settings are `kept`, the
// engine's own document (TSettingsStore::KeptDocument), or else read from the file. The
// rows take their shapes from the cache file at `shapesPath` (engine/ShapeCache.h), when
// one is given, for the files as they are now.
TWallpaperFiles ListStoredPictures(const std::u16string& settingsPath,
                                   std::shared_ptr<const TIniDocument> kept = nullptr,
                                   const std::u16string& shapesPath = {});

// What an engine is made with.
struct TEngineSetup {
    // The folder of settings.ini, wallpaper.bmp and deck.txt, without a trailing backslash.
    std::u16string dataFolder;
    // The clock the timer's schedule goes by; null: the system's (tests move their own).
    TEngineClock* clock = nullptr;
    // The program the Run entry names; empty: the running program file.
    std::u16string programPath;
    // From which size of the settings (the kept document's bytes) settings.ini is written
    // behind the caller's thread: with a big library it is many megabytes. About 10,000
    // pictures; a smaller file is written by the call that changes it.
    std::size_t settingsWriteBehindBytes = std::size_t{1} << 20;
};

class TWallpaperEngine final : public TApplySteps<TDrawJob, TDrawResult> {
public:
    TWallpaperEngine(TEngineListener& listener, TChangeTimer& timer, TEngineSetup setup);
    // Tells no one and times nothing until a window shows it (ShowIn).
    explicit TWallpaperEngine(TEngineSetup setup);
    // A batch of headers still being read stops at its next picture, not at its end.
    ~TWallpaperEngine() override;
    TWallpaperEngine(const TWallpaperEngine&) = delete;
    TWallpaperEngine& operator=(const TWallpaperEngine&) = delete;

    // The window that shows the engine and times its changes, from now on; the engine
    // tells no one once it goes (ShowNowhere).
    void ShowIn(TEngineListener& listener, TChangeTimer& timer) noexcept;
    void ShowNowhere() noexcept;

    // --- The work off the thread.

    // Where the work's ends come back: the window's TUiThread, once it exists. Without a
    // poster (tests, benchmarks) each piece of work runs in place and ends before the
    // call that started it returns. A write of settings.ini made behind the thread that
    // fails comes back through it too: the list is built again from the file, and the
    // failure told once (TEngineListener::SettingsNotWritten).
    void UsePoster(const TPost& post);
    // Once the window is up: the applies wait until the first list has come, the list is
    // built from settings.ini, and the watched folders (read by the caller) are looked
    // through for pictures added while the program did not run.
    void BeginWork(const std::vector<TWatchedFolder>& watched);
    // Work runs or waits: an add, a look, a list's build, a drawing or an apply.
    bool Busy() const noexcept;
    // The window closes, with its TUiThread gone: a drawing under way is waited for and
    // recorded, so settings.ini names what the desktop shows; an add under way is taken,
    // for the user asked for it, and the headers read so far are kept, unless they are not
    // done within two seconds (a share that does not answer); the rest is dropped (made
    // again at the next start), and a thread still held by a share is let go. Each
    // step that can fail runs through `guarded`, which reports its failure, so that a
    // failure stops no other step.
    void FinishWork(const std::function<void(const std::function<void()>&)>& guarded);
    // Windows ends the session, and may end the process without its destructors: a
    // drawing under way is waited for up to `bound` and recorded as FinishWork does,
    // then what is written behind reaches the disk (Flush). The requests waiting are
    // dropped. A drawing still running at the bound is left to itself; what waits to be
    // written is written all the same.
    void SessionEnds(std::chrono::milliseconds bound, const std::function<void(const std::function<void()>&)>& guarded);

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
    std::u16string DeckPath() const;    // <data folder>\deck.txt
    std::u16string ShapesPath() const;  // <data folder>\shapes.dat
    // settings.ini (with a big library), deck.txt and shapes.dat are written behind the
    // caller's thread, and at the engine's end what waits: waits until each holds what was
    // last stored, then raises a failed write of settings.ini not told yet.
    void Flush();

    // The random order's generator; seeded from the clock at construction.
    void SeedRandom(std::uint32_t seed);
    // Other monitors than the system's (tests).
    void UseMonitors(TDesktopMonitors& monitors) noexcept { monitors_ = &monitors; }
    // The listed picture of the ID has this shape, as if its header had been read (tests).
    void UsePictureShape(std::int32_t id, TPictureShape shape);
    // Another way than the system's to put the drawn monitors on the desktop and to tell
    // whether its own slideshow runs (tests).
    void UseWallpaperSystem(TWallpaperSystem& system) noexcept { wallpaperSystem_ = &system; }
    // Another lock screen than the system's (tests).
    void UseLockScreen(TLockScreen& lockScreen) noexcept { lockScreen_ = &lockScreen; }
    // Another look through a watched folder than ScanWatchedFolder (tests); it runs on the
    // look's thread.
    using TFolderLook = std::function<TScannedFolder(const TWatchedFolder&)>;
    void UseFolderLook(TFolderLook look) { folderLook_ = std::move(look); }
    // The pictures on the monitors when Fill, Fit or Span last drew them, the primary's first.
    const std::vector<std::int32_t>& MonitorPictures() const noexcept { return monitorPictures_; }

    std::u16string SettingsPath() const;  // <data folder>\settings.ini
    // A write that leaves settings.ini at least TEngineSetup::settingsWriteBehindBytes big
    // (in the kept document's bytes) is made behind the call (TSettingsCache).
    TSettingsStore Settings() const { return TSettingsStore(SettingsPath(), &settingsCache_); }
    std::u16string WallpaperPath() const;  // <data folder>\wallpaper.bmp

    // --- The collection.

    // Adds an existing file (any extension) unless the list already has the same picture.
    // Writes section "Files" and "LastID"; does not rebuild.
    void AddWallpaperFile(const std::u16string& path);
    // Adds the picture files of the folder (hidden ones too) and, with `subfolders`, of
    // the folders below it (engine/FolderScan.h), with one write of the settings file for
    // the whole folder; does not rebuild.
    void AddWallpaperFolder(const std::u16string& folder, bool subfolders = false);
    // Builds the list from section "Files" (IDs 1 to "LastID" whose files exist, in ID
    // order) off the thread (with a big library, checking that every listed picture is
    // there takes seconds), then takes it and tells the listener. A build asked for while
    // one runs is made after it, once; the list of the one running is then not taken, as
    // it read the file as it was (the first list aside). A list the engine edited since the
    // build began is newer: the build's list is dropped. The first list selects the current
    // row, tells the listener (FirstListCame) and lets the held applies begin.
    void RebuildList();

    // Each add below looks through its paths off the thread, leaving out there the
    // pictures settings.ini stores already, then adds the new ones on this thread with one
    // write, edits the list in place, tells the listener that the watched folders may have
    // changed, and rebuilds. An add asked for while another runs is made after it, in order.

    // Files and folders dropped on the window: folders add their pictures, with their
    // subfolders' as last chosen in the folder browser, and are watched; other paths are
    // added as files. "LastDir" is not changed.
    void AddDroppedPaths(const std::vector<std::u16string>& paths);
    // The folder chosen in the folder browser: adds its pictures (and its subfolders',
    // when ticked), stores it as "LastDir" and the choice as "Subfolders" in the add's
    // one write, and watches it.
    void AddChosenFolder(const std::u16string& folder, bool subfolders);
    // Where the add dialogs start: "LastDir" when a folder exists there, else empty.
    std::u16string DialogStartFolder() const;
    // "Include subfolders" as the user last chose it ("Subfolders"; unticked at first).
    bool SubfoldersChoice() const;
    // The files chosen in the open dialog: adds them in order, stores the first one's
    // folder as "LastDir", edits the list in place, then rebuilds it (a stored picture
    // whose file came back is listed then).
    void AddChosenFiles(const std::vector<std::u16string>& files);
    // The IDs of the rows the user removes: removes their keys and their rows. "LastID",
    // "CurrentID" and the files on disk stay. The window then fixes the selection.
    // Pictures of a watched folder stay out of its rescans. A list being built meanwhile
    // from the file as it was is built again.
    void RemoveWallpapers(const std::vector<std::int32_t>& ids);
    // The adds and removals edit the list as they edit the file, for a rebuild with a big
    // library takes seconds.

    // --- The watched folders: "Add folder..." and dropped folders are remembered with
    // their choice of subfolders (section "Folders") and looked through again when they
    // change.

    std::vector<TWatchedFolder> WatchedFolders() const;
    // Looks through the watched folders off the thread (ScanWatchedFolder,
    // engine/FolderScan.h), then takes what was found: pictures that appeared join the
    // list under new IDs (one write for them all), pictures gone leave it as missing files
    // do, pictures the user removed stay out; then rebuilds. A folder that is not there,
    // or whose drive is not, is no error: its pictures are not listed until it comes back.
    // A picture renamed or moved within the folder is a picture gone and a new one.
    // Folders asked for while a look runs are looked through after it, each once.
    void LookThroughFolders(const std::vector<TWatchedFolder>& folders);
    // Watched folders changed: each is looked through once. The engine's own watcher
    // (win/FolderWatcher.h) tells it so, on this thread through the poster, once a burst of
    // changes has been quiet for a second; it watches from BeginWork on, anew whenever an
    // add or a forget changes the folders, and stops at FinishWork. Without a poster
    // (tests, benchmarks) nothing is watched.
    void FoldersChanged(const std::vector<std::u16string>& paths);
    // Another way than the system's to tell whether a watched folder is there (tests: a
    // share that does not answer); before BeginWork.
    void UseFolderProbe(TFolderProbe probe) { folderProbe_ = std::move(probe); }
    // The watcher's quiet spell and retry (tests); before BeginWork.
    void UseFolderTimes(TFolderTimes times) { folderTimes_ = times; }
    // The watched folders whose every listed picture is among `ids` (a folder with none
    // listed is not one of them).
    std::vector<std::u16string> FoldersEmptiedBy(const std::vector<std::int32_t>& ids) const;
    // Stops watching the folders; their listed pictures stay.
    void ForgetWatchedFolders(const std::vector<std::u16string>& folders);

    // --- Applying and changing. Every request that puts a picture on the desktop goes
    // through Apply: one picture is drawn at a time, off the thread (DrawWallpaper), and a
    // request made meanwhile runs once after it, in order (TApplyQueue). A failure is
    // raised once the next requests have begun. What each kind does
    // (TApplyRequest::Kind):
    // - Apply: decodes the listed picture of the ID, replaces wallpaper.bmp, sets the
    //   desktop values with the chosen placement, reloads the desktop and records the
    //   picture as current. A missing picture changes nothing; one that cannot be decoded
    //   changes nothing but restarts a running timer. The timer gets its state back on
    //   every way out.
    // - Change ("next picture"): after going back, the next picture of the history; else
    //   the next picture that can be applied, trying each listed one at most once.
    // - Previous: back through the pictures applied before, passing over those no longer
    //   listed or that cannot be applied; nothing at the oldest.
    // - TimerTick: the change when it is due and nothing must wait for it (a full-screen
    //   program, presentation mode, battery saver), with the timer off during the change
    //   and counting anew after it; otherwise the timer waits on.
    // - Resumed: the computer woke from sleep; a change that fell due meanwhile comes now.
    // - Redraw: the monitors changed and have settled; the pictures on them are drawn
    //   again for the new layout, with no change of picture (only Fill, Fit and Span draw
    //   for the monitors).
    // - ChangeAtStart ("/c"): a change only while this run has put no picture on the
    //   desktop: an overdue timer's change that came first is the start's one change.
    void Apply(const TApplyRequest& request);

    // The halves of a request that TApplyQueue runs. Begins the request's operation: the
    // job to draw, or nothing when the operation ended at once (nothing to do). One
    // operation at a time.
    std::optional<TDrawJob> BeginApply(const TApplyRequest& request) override;
    // The drawing's result: the job to draw next (a change passing over a damaged picture),
    // or nothing when the operation ended. A failure the result carries (a file that could
    // not be opened or written) is raised here once the operation has ended.
    std::optional<TDrawJob> FinishDraw(TDrawResult result) override;
    // An operation waits for its drawing.
    bool Applying() const noexcept override { return operation_.has_value(); }
    // The list's row of the current picture's file, when it is listed.
    std::optional<std::size_t> CurrentRow() const;

    // --- The options, as the user sets them. Each keeps the new state, tells the
    // listener, then stores it.

    void SetPlacement(TPlacement placement);  // stored as "Pos"
    // The on/off options (engine/FlagOptions.h: "Random", "Different picture on each
    // monitor", "Also show it on the lock screen", "Match pictures to monitors", "Keep the
    // subject in view", ...), each stored under its key and acting from the next change on.
    void SetFlag(TEngineOption option, bool on);
    // What decides whether an option acts now: the placement, and whether the system lets
    // the program set the lock screen's picture.
    TOptionContext OptionContext() const;
    // The option acts now (an option that does not keeps its state; its box is greyed).
    bool OptionUsable(TEngineOption option) const { return tapistro::OptionUsable(option, OptionContext()); }
    // Whether the system lets the program set the lock screen's picture (Windows 10 and
    // later); elsewhere the option does nothing.
    bool LockScreenAvailable() const { return lockScreen_->Available(); }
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

    // --- The preview of the focused row, decoded off the thread (TPreviewLoader), so that
    // moving through the list never waits for a picture. The newest request wins: the
    // listener is told PreviewReady only for it, on this thread, through the poster. With
    // no poster (tests, benchmarks) and once the work has finished, no preview is made.

    // Asks for the preview of row `row`'s picture stretched to a box of width x height
    // pixels, overtaking whatever was asked before. False when nothing was asked: no such
    // row, or no previews are made.
    bool ShowPreview(std::size_t row, std::uint32_t width, std::uint32_t height);
    // Overtakes every preview asked for so far: none of them comes.
    void CancelPreview();
    // A preview was asked for and its answer (picture or failure) has not come yet.
    bool PreviewPending() const noexcept { return previewWanted_ != 0; }
    // Another decode than DecodePreview (tests), before UsePoster; it runs on the
    // preview's thread.
    void UsePreviewDecode(TPreviewLoader::TDecode decode) { previewDecode_ = std::move(decode); }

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

    // EngineWork.cpp: the queues of the work off the thread.
    // An add whose paths are looked through off the thread, then taken here.
    struct TPendingAdd {
        std::function<TAddScan()> scan;
        std::function<void(const TAddScan&)> take;
    };
    void StartAdd(std::function<TAddScan()> look, void (TWallpaperEngine::*take)(const TAddScan&));
    void QueueAdd(TPendingAdd add);
    void AddScanned();
    // Makes, on a look's thread, the paths that settings.ini stores now, which the look
    // leaves out.
    std::function<TStoredPaths()> StoredPathsMaker() const;
    void FoldersScanned();
    void ListBuilt();
    void FirstListTaken();
    // A write of settings.ini made behind the thread failed (on this thread).
    void SettingsWriteFailed();
    // Waits for the drawing under way, up to `deadline` (GetTickCount64) when one is given;
    // false when it still runs. The system's notice of a new wallpaper is sent to every
    // window and the drawing waits for the answer: sent messages are answered meanwhile.
    bool WaitForDrawing(std::optional<std::uint64_t> deadline = std::nullopt);
    // Takes the drawings to the end of their operation, each within `deadline`.
    void FinishDrawing(const std::function<void(const std::function<void()>&)>& guarded,
                       std::optional<std::uint64_t> deadline = std::nullopt);

    // The halves of the collection's operations that run on this thread.
    void TakeDroppedPaths(const TAddScan& dropped);
    void TakeChosenFolder(const TAddScan& chosen);
    std::vector<TWatchedFolder> WatchedFoldersAt(const std::vector<std::u16string>& paths) const;
    void TakeScannedFolders(const std::vector<TScannedFolder>& scanned);
    // False when the list was edited since `begunAt`: the one taken is older.
    bool TakeWallpaperList(TWallpaperFiles files, std::uint64_t begunAt);
    // After a failed add, on this thread, so the list shows at once what the file holds.
    void ReloadListInPlace();
    void EditedListInPlace(std::size_t firstNewRow);
    std::optional<TDrawJob> BeginOperation(const TApplyRequest& request);
    std::optional<TDrawJob> BeginTimerTick();
    std::optional<TDrawJob> BeginRedraw();
    void StartOperation(TOperation operation);
    // The timer is off while a picture is drawn, so no tick starts a second change.
    void HoldTimer();
    // The next picture the operation tries, or its end when none is left.
    std::optional<TDrawJob> NextAttempt();
    std::optional<std::int32_t> NextInChangeOrder(TOperation& operation);
    void EndOperation();
    // The job that draws `wanted` (the primary's picture first, each listed) as the options
    // say, for every monitor when the placement is drawn by the program.
    TDrawJob PlanDraw(const std::vector<std::int32_t>& wanted);
    // What the drawing needs for the lock screen: nothing while the option is off or the
    // system has no lock screen a program may set.
    TLockScreenJob LockScreenJob() const;
    bool KeepsSubject() const;
    // With "Match pictures to monitors" and a placement the program draws, the shape each
    // monitor's picture should have, the primary's first (Span: the box around them all);
    // else nothing.
    std::vector<TPictureShape> WantedShapes(const std::vector<TMonitorArea>& monitors) const;
    // The shape the primary's picture should have, when pictures are matched.
    std::optional<TPictureShape> PrimaryShape() const;
    bool ShapesMatched() const;
    // The pictures after `primary` in the change order, without drawing them from the deck:
    // at least one for each monitor after the primary, each of its shape while one is left
    // (`monitorShapes`, empty when not matched).
    std::vector<TPictureRef> MorePictures(std::int32_t primary, const std::vector<TPictureShape>& monitorShapes,
                                          std::size_t monitors);
    // The drawing tried those of them: they leave the deck's round now.
    void TakeMorePictures(std::int32_t primary, const std::vector<std::int32_t>& tried);
    void CommitPicture(const TDrawResult& result);
    void CommitRedraw(const TDrawResult& result);
    // The window tells the user once per run that Windows' own slideshow replaces the
    // pictures.
    void TellOfSystemSlideshow(TSystemSlideshow slideshow);
    // The picture after which a change goes on: the last monitor's when each has its own;
    // when pictures are matched, the last monitor's whose picture fits the primary.
    std::int32_t LastShownID() const;
    // The same for a monitor of the shape: the last picture shown that fits it, else the
    // last monitor's.
    std::int32_t LastShownFitting(std::optional<TPictureShape> shape) const;
    void SetTimerRunning(bool running, std::int64_t now);
    // The timer runs every that many minutes (0: not at all), counting from now.
    void RunTimerEvery(std::int32_t minutes);
    // The interval begins anew at `now`, and the timer waits for it.
    void StartCountdown(std::int64_t now);
    // The timer waits for the schedule's next time (paused: not at all).
    void ArmTimer(std::int64_t now);
    // Stores the schedule's next time when it moved from `before`.
    void StoreMovedNextChange(std::int64_t before);
    void StoreChgTime(std::int32_t minutes);
    // At start, with the timer switched on: goes on from the stored next time and keeps it,
    // or else stores the time the timer counts to.
    void ContinueCountdown(std::optional<std::int64_t> storedNext);
    void StoreNextChangeIn(TIniDocument& settings) const;
    void LoadDeck();
    void SaveDeck();
    // EngineShapes.cpp: while "Match pictures to monitors" is on, the headers of the rows
    // whose shape is not known are read off the thread, a batch at a time, and the shapes
    // set on the rows by ID and kept in shapes.dat.
    void ReadUnknownShapes();
    void ShapesRead();
    void SaveShapes();
    void WriteRunEntryFromOptions();
    // The option is ticked and acts now.
    bool InEffect(TEngineOption option) const;
    void FollowOption(TEngineOption option);

    TEngineListener* listener_;
    TChangeTimer* timer_;
    std::size_t settingsWriteBehindBytes_;
    std::u16string dataFolder_;
    TEngineClock& clock_;
    std::u16string programPath_;
    TEngineOptions options_;
    TWallpaperFiles files_;
    std::int32_t currentID_ = 0;
    std::vector<std::int32_t> monitorPictures_;
    TDesktopMonitors* monitors_;
    TWallpaperSystem* wallpaperSystem_ = nullptr;  // null: the running system's
    TLockScreen* lockScreen_;
    bool timerOn_ = false;
    bool keepStoredNextChange_ = false;  // the load switches the timer on: NextChange stays as stored
    std::optional<TOperation> operation_;
    std::uint64_t listGeneration_ = 0;    // lists taken so far
    bool pictureChangedThisRun_ = false;  // a picture was put on the desktop: "/c" is done
    bool systemSlideshowTold_ = false;
    TChangeSchedule schedule_;
    TPictureHistory history_;
    TShuffleDeck deck_;
    std::mt19937 random_;
    mutable TSettingsCache settingsCache_;  // the window's thread's own
    TLatestWorker deckWriter_;              // of deck.txt
    TLatestWorker shapesWriter_;            // of shapes.dat

    // The work off the thread. Each job's end is checked against its running: FinishWork
    // may have taken the result already.
    TPost post_;
    TDrawThread drawThread_{DrawWallpaper, [this] {
                                if (applyQueue_.Busy()) applyQueue_.DrawFinished(drawThread_.TakeResult());
                            }};
    TApplyQueue applyQueue_{*this, drawThread_};
    TBackgroundJob<std::vector<TScannedFolder>> folderScan_{[this] {
        if (folderScan_.Running()) FoldersScanned();
    }};
    TFolderLook folderLook_ = ScanWatchedFolder;
    std::vector<TWatchedFolder> foldersToScan_;  // asked for while a look ran
    // EngineFolders.cpp: the watcher runs on threads of its own and may outlive the engine
    // while a share does not answer; its news is posted, and taken only while the engine
    // that watches is there.
    void WatchFolders(const std::vector<TWatchedFolder>& folders);
    TFolderProbe folderProbe_ = IsFolderNow;
    TFolderTimes folderTimes_;
    std::unique_ptr<TFolderWatcher> folderWatcher_;
    std::shared_ptr<bool> watching_ = std::make_shared<bool>(true);
    TBackgroundJob<TAddScan> addScan_{[this] {
        if (addScan_.Running()) AddScanned();
    }};
    std::function<void(const TAddScan&)> addTake_;  // what the running add does with its scan
    std::deque<TPendingAdd> addsWaiting_;
    TBackgroundJob<TWallpaperFiles> listBuild_{[this] {
        if (listBuild_.Running()) ListBuilt();
    }};
    std::uint64_t listBuildBegunAt_ = 0;  // listGeneration_ when it began
    bool listAgain_ = false;              // the file changed while the list was built
    bool firstListTaken_ = false;         // the start's list has come
    // The work finishes: the batch ends early. Shared with a batch that may outlive the engine.
    std::shared_ptr<std::atomic<bool>> shapeReadingStops_ = std::make_shared<std::atomic<bool>>(false);
    TBackgroundJob<std::vector<TReadShape>> shapeReading_{[this] {
        if (shapeReading_.Running()) ShapesRead();
    }};
    std::int32_t shapesAskedUpTo_ = 0;  // the rows up to this ID were asked for since the last list
    std::size_t shapeBatch_ = 0;        // rows the next batch asks for

    // EnginePreview.cpp: the preview's thread posts the number of a request whose answer
    // is ready; the answer is handed over only if no newer request was made.
    void StartPreviews();
    void PreviewDecoded(std::uint64_t number);
    TPreviewLoader::TDecode previewDecode_ = DecodePreview;
    std::unique_ptr<TPreviewLoader> previewLoader_;  // from UsePoster to FinishWork
    std::uint64_t previewWanted_ = 0;                // the request waited for, 0 for none
};

}  // namespace tapistro

#endif
