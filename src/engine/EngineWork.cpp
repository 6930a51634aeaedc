// The engine's work off its thread: the adds, the looks through watched folders, the
// list's builds and the drawings each run on a thread of their own (TBackgroundJob) and
// come back here through the poster. Here they are queued, merged and put in order, so
// that the window only asks.
#include <algorithm>
#include <exception>
#include <utility>

#include "engine/WallpaperEngine.h"

namespace tapistro {

namespace {

// How long the close waits for an add's look and a batch of headers before letting them go.
constexpr unsigned kCloseGraceMilliseconds = 2000;

}  // namespace

void TWallpaperEngine::UsePoster(const TPost& post)
{
    post_ = post;
    drawThread_.PostTo(post);
    folderScan_.PostTo(post);
    addScan_.PostTo(post);
    listBuild_.PostTo(post);
    shapeReading_.PostTo(post);
    settingsCache_.WriteBehind(settingsWriteBehindBytes_, [this, post] { post([this] { SettingsWriteFailed(); }); });
    StartPreviews();
}

// Applies asked for before the list is there (a timer change due at start, a hotkey,
// "/c") wait for it instead of finding an empty list.
void TWallpaperEngine::BeginWork(const std::vector<TWatchedFolder>& watched)
{
    applyQueue_.Hold();
    RebuildList();
    WatchFolders(watched);
    LookThroughFolders(watched);
}

bool TWallpaperEngine::Busy() const noexcept
{
    return folderScan_.Running() || addScan_.Running() || listBuild_.Running() || shapeReading_.Running() ||
           applyQueue_.Busy() || applyQueue_.Waiting() > 0;
}

void TWallpaperEngine::FoldersChanged(const std::vector<std::u16string>& paths)
{
    LookThroughFolders(WatchedFoldersAt(paths));
}

// A library of many thousands of pictures takes seconds to look through: the window stays
// with the user meanwhile, and only the new pictures' IDs are given out here.
void TWallpaperEngine::LookThroughFolders(const std::vector<TWatchedFolder>& folders)
{
    if (folderScan_.Running()) {
        for (const TWatchedFolder& folder : folders) {
            const bool asked = std::any_of(foldersToScan_.begin(), foldersToScan_.end(),
                                           [&](const TWatchedFolder& waiting) { return waiting.path == folder.path; });
            if (!asked) foldersToScan_.push_back(folder);
        }
        return;
    }
    if (folders.empty()) return;
    folderScan_.Start([folders, look = folderLook_, storedPaths = StoredPathsMaker()] {
        const TStoredPaths stored = storedPaths();
        std::vector<TScannedFolder> scanned;
        for (const TWatchedFolder& folder : folders)
            scanned.push_back(look(folder));
        LeaveOutStoredPictures(scanned, stored);
        return scanned;
    });
}

// What is stored already is left out on the look's thread: with a whole library watched,
// looking each picture up on the window's thread held it for a tenth of a second at every
// change. The settings are the engine's as they are now; the maker lets go of them once
// it has run, before the look begins.
std::function<TStoredPaths()> TWallpaperEngine::StoredPathsMaker() const
{
    return [path = SettingsPath(), kept = Settings().KeptDocument()]() mutable {
        return StoredPathsOf(kept ? std::move(kept) : TSettingsStore(path).Read());
    };
}

// A failed look is raised once the looks asked for meanwhile have begun.
void TWallpaperEngine::FoldersScanned()
{
    std::exception_ptr failure;
    const std::vector<TScannedFolder> scanned = folderScan_.Take(failure);
    LookThroughFolders(std::exchange(foldersToScan_, {}));
    if (failure) std::rethrow_exception(failure);
    TakeScannedFolders(scanned);
    RebuildList();
}

// An add looks on its own thread and leaves out there what settings.ini stores already;
// what it found is taken on the window's thread. It may remember a folder: the window
// watches the folders anew, and the rebuild lists the stored pictures whose files have
// come back.
void TWallpaperEngine::StartAdd(std::function<TAddScan()> look, void (TWallpaperEngine::*take)(const TAddScan&))
{
    QueueAdd({[look = std::move(look), storedPaths = StoredPathsMaker()] {
                  const TStoredPaths stored = storedPaths();
                  TAddScan found = look();
                  LeaveOutStoredPictures(found, stored);
                  return found;
              },
              [this, take](const TAddScan& found) {
                  (this->*take)(found);
                  WatchFolders(WatchedFolders());
                  listener_->WatchedFoldersChanged();
                  RebuildList();
              }});
}

void TWallpaperEngine::QueueAdd(TPendingAdd add)
{
    if (addScan_.Running()) {
        addsWaiting_.push_back(std::move(add));
        return;
    }
    addTake_ = std::move(add.take);
    addScan_.Start(std::move(add.scan));
}

// The next add begins before this one's failure is raised, so one failure stops no add
// the user asked for after it.
void TWallpaperEngine::AddScanned()
{
    std::exception_ptr failure;
    const TAddScan scanned = addScan_.Take(failure);
    const std::function<void(const TAddScan&)> take = std::move(addTake_);
    if (!addsWaiting_.empty()) {
        TPendingAdd next = std::move(addsWaiting_.front());
        addsWaiting_.pop_front();
        QueueAdd(std::move(next));
    }
    if (failure) std::rethrow_exception(failure);
    take(scanned);
}

void TWallpaperEngine::RebuildList()
{
    if (listBuild_.Running()) {
        listAgain_ = true;
        return;
    }
    listBuildBegunAt_ = listGeneration_;
    // The build lets go of the kept document once it has read it: while a reader holds it,
    // each change copies it.
    listBuild_.Start([path = SettingsPath(), kept = Settings().KeptDocument(), shapes = ShapesPath()]() mutable {
        return ListStoredPictures(path, std::move(kept), shapes);
    });
}

void TWallpaperEngine::ListBuilt()
{
    std::exception_ptr failure;
    TWallpaperFiles files = listBuild_.Take(failure);
    // A build asked for meanwhile reads the newer file, and reports its own failure. The
    // first list is taken all the same (unless an edit outdated it), so a folder that keeps
    // changing never keeps the window without its list and its applies.
    const bool again = std::exchange(listAgain_, false);
    bool taken = false;
    if (!failure && (!again || !firstListTaken_)) taken = TakeWallpaperList(std::move(files), listBuildBegunAt_);
    if (again) RebuildList();
    if ((taken || !again) && !std::exchange(firstListTaken_, true)) FirstListTaken();
    if (failure && !again) std::rethrow_exception(failure);
}

// The applies asked for before the list was there run now, in order; the window's change
// at start comes after them.
void TWallpaperEngine::FirstListTaken()
{
    SelectCurrentRow();
    listener_->FirstListCame();
    applyQueue_.Release();
}

// What the write held was dropped: the list shows what the file holds. Two failed writes
// post twice, but the failure is raised, and so told, once.
void TWallpaperEngine::SettingsWriteFailed()
{
    RebuildList();
    try {
        Settings().RaiseWriteFailure();
    } catch (...) {
        listener_->SettingsNotWritten(std::current_exception());
    }
}

bool TWallpaperEngine::WaitForDrawing(std::optional<std::uint64_t> deadline)
{
    MSG sent;
    while (!drawThread_.Finished()) {
        if (deadline && GetTickCount64() >= *deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
        PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return true;
}

// A change passing over a damaged picture draws the next one: each is waited for.
void TWallpaperEngine::FinishDrawing(const std::function<void(const std::function<void()>&)>& guarded,
                                     std::optional<std::uint64_t> deadline)
{
    applyQueue_.DropWaiting();
    while (applyQueue_.Busy()) {
        if (!WaitForDrawing(deadline)) return;
        applyQueue_.DropWaiting();
        guarded([this] { applyQueue_.DrawFinished(drawThread_.TakeResult()); });
    }
}

// The drawing's own news, posted already, finds the queue idle and takes nothing.
void TWallpaperEngine::SessionEnds(std::chrono::milliseconds bound,
                                   const std::function<void(const std::function<void()>&)>& guarded)
{
    FinishDrawing(guarded, GetTickCount64() + static_cast<std::uint64_t>(bound.count()));
    guarded([this] { Flush(); });
}

void TWallpaperEngine::FinishWork(const std::function<void(const std::function<void()>&)>& guarded)
{
    // A watcher held by a share that does not answer is let go, not waited for.
    folderWatcher_.reset();
    watching_.reset();
    FinishDrawing(guarded);
    // An add under way is taken, for the user asked for it, and the headers read so far
    // are kept (the batch stops at its next picture), unless a share holds them.
    foldersToScan_.clear();
    addsWaiting_.clear();
    *shapeReadingStops_ = true;
    if (addScan_.Running() && addScan_.WaitFor(kCloseGraceMilliseconds)) guarded([this] { AddScanned(); });
    addScan_.Abandon();
    if (shapeReading_.Running() && shapeReading_.WaitFor(kCloseGraceMilliseconds)) guarded([this] { ShapesRead(); });
    shapeReading_.Abandon();
    // A look or list not taken here (the add's own too) is made again at the next start:
    // one still running (a share that does not answer holds it for a minute) is let go.
    foldersToScan_.clear();
    folderScan_.Abandon();
    listAgain_ = false;
    listBuild_.Abandon();
    // Waits for a decode in progress; a preview not yet handed over goes with the loader.
    previewLoader_.reset();
    previewWanted_ = 0;
}

}  // namespace tapistro
