// The watched folders of the main window: one watcher for them all on its own thread, whose
// news comes here as a posted function; the folder is looked through on another thread, and the engine
// takes what was found on the window's thread.
// A burst of changes (a hundred pictures copied in) waits for a short quiet spell and is
// looked through once.
#include <algorithm>
#include <exception>
#include <utility>

#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "i18n/LanguageFile.h"
#include "storage/TextConv.h"

namespace tapistro {

using namespace main_form;

void TMainForm::WatchFolders()
{
    WatchFolders(engine_->WatchedFolders());
}

// The watcher before goes first: its threads are gone before the new ones start.
void TMainForm::WatchFolders(const std::vector<TWatchedFolder>& folders)
{
    folderWatcher_.reset();
    ++watchGeneration_;
    std::vector<TWatchedPath> paths;
    for (const TWatchedFolder& folder : folders)
        paths.push_back({folder.Path, folder.Subfolders});
    folderWatcher_ = std::make_unique<TFolderWatcher>(
        std::move(paths), [this, post = ui_->Poster(), generation = watchGeneration_](std::size_t place) {
            post([this, generation, place] { FolderChanged(generation, place); });
        });
}

// News of a watcher since replaced is passed over: the new one looks for itself.
void TMainForm::FolderChanged(std::uint64_t generation, std::size_t place)
{
    if (generation != watchGeneration_ || !folderWatcher_) return;
    const std::vector<TWatchedPath>& watched = folderWatcher_->Folders();
    if (place >= watched.size()) return;
    const std::u16string& folder = watched[place].folder;
    if (std::find(changedFolders_.begin(), changedFolders_.end(), folder) == changedFolders_.end())
        changedFolders_.push_back(folder);
    SetTimer(handle_, kFolderQuietTimerId, kFolderQuietMilliseconds, nullptr);
}

void TMainForm::RescanChangedFolders()
{
    KillTimer(handle_, kFolderQuietTimerId);
    const std::vector<std::u16string> folders = std::move(changedFolders_);
    changedFolders_.clear();
    ScanFolders(engine_->WatchedFoldersAt(folders));
}

// A library of many thousands of pictures takes seconds to look through: the window stays
// with the user meanwhile, and only the new pictures' IDs are given out here.
void TMainForm::ScanFolders(const std::vector<TWatchedFolder>& folders)
{
    if (folderScan_.Running()) {
        for (const TWatchedFolder& folder : folders) {
            const bool asked = std::any_of(foldersToScan_.begin(), foldersToScan_.end(),
                                           [&](const TWatchedFolder& waiting) { return waiting.Path == folder.Path; });
            if (!asked) foldersToScan_.push_back(folder);
        }
        return;
    }
    if (folders.empty()) return;
    folderScan_.Start([folders, storedPaths = StoredPathsMaker()] {
        const TStoredPaths stored = storedPaths();
        std::vector<TScannedFolder> scanned;
        for (const TWatchedFolder& folder : folders)
            scanned.push_back(ScanWatchedFolder(folder));
        LeaveOutStoredPictures(scanned, stored);
        return scanned;
    });
}

// What is stored already is left out on the look's thread: with a whole library watched,
// looking each picture up on the window's thread held it for a tenth of a second at every
// change. The settings are the window's as they are now; the maker lets go of them once
// it has run, before the look begins.
std::function<TStoredPaths()> TMainForm::StoredPathsMaker() const
{
    return [path = engine_->SettingsPath(), kept = engine_->Settings().KeptDocument()]() mutable {
        return StoredPathsOf(kept ? std::move(kept) : TSettingsStore(path).Read());
    };
}

void TMainForm::StartAdd(TPendingAdd add)
{
    if (addScan_.Running()) {
        addsWaiting_.push_back(std::move(add));
        return;
    }
    addTake_ = std::move(add.take);
    addScan_.Start(std::move(add.scan));
}

void TMainForm::AddScanned()
{
    std::exception_ptr failure;
    const TAddScan scanned = addScan_.Take(failure);
    const std::function<void(const TAddScan&)> take = std::move(addTake_);
    if (!addsWaiting_.empty()) {
        TPendingAdd next = std::move(addsWaiting_.front());
        addsWaiting_.pop_front();
        StartAdd(std::move(next));
    }
    if (failure) std::rethrow_exception(failure);
    take(scanned);
}

void TMainForm::FoldersScanned()
{
    std::exception_ptr failure;
    const std::vector<TScannedFolder> scanned = folderScan_.Take(failure);
    ScanFolders(std::exchange(foldersToScan_, {}));
    if (failure) std::rethrow_exception(failure);
    engine_->TakeScannedFolders(scanned);
    BuildList();
}

// With a big library, checking that every listed picture is there takes seconds.
void TMainForm::BuildList()
{
    if (listBuild_.Running()) {
        listAgain_ = true;
        return;
    }
    listBuildBegunAt_ = engine_->ListGeneration();
    // The build lets go of the kept document once it has read it: while a reader holds it,
    // each change copies it.
    listBuild_.Start([path = engine_->SettingsPath(), kept = engine_->Settings().KeptDocument()]() mutable {
        return ListStoredPictures(path, std::move(kept));
    });
}

void TMainForm::ListBuilt()
{
    std::exception_ptr failure;
    TWallpaperFiles files = listBuild_.Take(failure);
    // A build asked for meanwhile reads the newer file, and reports its own failure. The
    // first list is taken all the same (unless an edit outdated it), so a folder that keeps
    // changing never keeps the window without its list and its applies.
    const bool again = std::exchange(listAgain_, false);
    bool taken = false;
    if (!failure && (!again || !firstListTaken_))
        taken = engine_->TakeWallpaperList(std::move(files), listBuildBegunAt_);
    if (again) BuildList();
    if ((taken || !again) && !std::exchange(firstListTaken_, true)) FirstListTaken();
    if (failure && !again) std::rethrow_exception(failure);
}

void TMainForm::SettingsWriteFailed()
{
    BuildList();
    engine_->Settings().RaiseWriteFailure();
}

// The applies asked for before the list was there (a timer change due at start, a hotkey,
// "/c") run now, in order, before the change at start.
void TMainForm::FirstListTaken()
{
    engine_->SelectCurrentRow();
    if (setup_.ChangeAtStart) ui_->Post([this] { ChangeAtStart(); });
    applyQueue_.Release();
}

// Removing pictures forgets no folder; removing every listed picture of one asks once
// whether to stop watching it too.
void TMainForm::OfferToForgetFolders(const std::vector<std::u16string>& folders)
{
    if (folders.empty()) return;
    std::u16string names;
    for (const std::u16string& folder : folders)
        names += (names.empty() ? u"" : u"; ") + folder;
    if (!AskYesNo(LanguageTextWith(TextId::DialogsForgetFolders, names))) return;
    engine_->ForgetWatchedFolders(folders);
    WatchFolders();
}

bool TMainForm::AskYesNo(const std::u16string& question)
{
    if (setup_.AskYesNo) return setup_.AskYesNo(question);
    return MessageBoxW(handle_, ToWide(question).c_str(), ToWide(LanguageText(TextId::MainTitle)).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace tapistro
