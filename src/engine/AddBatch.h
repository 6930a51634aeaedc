// The adds of one command or one rescan, for the engine's collection files only.
#pragma once

#ifdef _WIN32

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/model/Collection.h"
#include "engine/work/FolderScan.h"
#include "engine/WallpaperEngine.h"
#include "engine/model/WatchedFolders.h"
#include "storage/FileHelpers.h"
#include "storage/IniDocument.h"
#include "storage/NumberText.h"
#include "storage/PathParts.h"

namespace tapistro {

// Each new picture gets its ID as the one-by-one adds would give it, but the settings
// file is written once at the end: the new keys after the section's last line, then
// "LastID" and the other keys the add sets, every other line of the file as it was. A
// folder of thousands of pictures therefore costs one rewrite of the file instead of one
// per picture. When the adds fail (the IDs run out, the file cannot be written) the list
// is built again from the file, so it shows exactly what the file holds.
//
// A picture the user removed from a watched folder is kept in section "Removed" (its old
// ID and its path), so that no rescan brings it back; the user's own add of it does, and
// a rescan forgets it once its file is gone from a folder that is there.
class TWallpaperEngine::TAddBatch {
public:
    enum class TWhose { User, Rescan };

    // A stored picture whose file is missing now is no new picture either: it comes back
    // under its own ID (a watched folder on a drive plugged in again).
    explicit TAddBatch(TWallpaperEngine& engine, TWhose whose = TWhose::User)
        : engine_(engine), whose_(whose), settings_(engine_.Settings().Read())
    {
        storedLastID_ = ReadNumber(*settings_, setting::LastID);
        known_.emplace(engine_.files_, settings_, storedLastID_);
        for (TStoredPair& pair : settings_->Pairs(setting::kRemoved))
            removed_.emplace(PictureIdentity(pair.value), std::move(pair));
    }

    void AddFile(const std::u16string& path)
    {
        if (HasFile(path)) AddExistingFile(path);
    }

    void AddFolder(const std::u16string& folder, bool subfolders)
    {
        AddScannedFolder(ScanWatchedFolder({folder, subfolders}));
    }

    // A folder as a look through it found it, maybe on another thread. A folder that was
    // not there changes nothing, its removed pictures included.
    void AddScannedFolder(const TScannedFolder& scanned)
    {
        if (!scanned.present) return;
        TBusyCursor busy(*engine_.listener_);
        for (std::size_t index = 0; index < scanned.pictures.Count(); ++index)
            AddExistingFile(scanned.pictures[index]);
        if (whose_ == TWhose::Rescan) ForgetRemovedThatAreGone(scanned.folder);
    }

    // A key of [Main] that the add's one write sets too.
    void SetValue(const TSettingKey& key, std::u16string value) { values_.emplace_back(&key, std::move(value)); }
    // A folder for section "Folders", written with the add.
    void RememberFolder(TWatchedFolder folder) { remembered_.push_back(std::move(folder)); }

    // Runs the adds, then writes them, also those made before the IDs ran out.
    template <typename Adds>
    void Run(Adds adds)
    {
        try {
            try {
                adds();
            } catch (const EWallpaperIDsExhausted&) {
                Commit();
                throw;
            }
            Commit();
        } catch (...) {
            RebuildAfterFailure();
            throw;
        }
    }

private:
    // Writes what was added and the keys set. Nothing is written when there is nothing.
    void Commit()
    {
        // The document as the batch began is let go first: the write then edits the kept
        // one in place instead of a copy.
        known_.reset();
        settings_.reset();
        if (addedIDs_.empty() && values_.empty() && remembered_.empty() && unremoved_.empty()) return;
        engine_.Settings().Update([&](TIniDocument& settings) {
            if (!addedIDs_.empty()) {
                std::u16string key;
                settings.AppendPairs(setting::kFiles, addedIDs_.size(), [&](std::size_t index) {
                    key = WallpaperKey(addedIDs_[index]);
                    return std::pair<std::u16string_view, std::u16string_view>(key, addedPaths_[index]);
                });
                settings.SetValue(setting::LastID.section, setting::LastID.name, FormatNumber(ids_->LastID()));
            }
            for (const auto& [key, value] : values_)
                settings.SetValue(key->section, key->name, value);
            for (const TWatchedFolder& folder : remembered_)
                RememberWatchedFolder(settings, folder);
            settings.RemoveKeys(setting::kRemoved,
                                [&](std::u16string_view key) { return unremoved_.count(std::u16string(key)) != 0; });
        });
        addedIDs_.clear();
        addedPaths_ = {};
        values_.clear();
        remembered_.clear();
        unremoved_.clear();
    }

    void RebuildAfterFailure() noexcept
    {
        try {
            engine_.ReloadListInPlace();
        } catch (...) {
            // The first error is the one to report.
        }
    }

    class TBusyCursor {
    public:
        explicit TBusyCursor(TEngineListener& listener) : listener_(listener) { listener_.BusyChanged(true); }
        ~TBusyCursor() { listener_.BusyChanged(false); }
        TBusyCursor(const TBusyCursor&) = delete;
        TBusyCursor& operator=(const TBusyCursor&) = delete;

    private:
        TEngineListener& listener_;
    };

    void AddExistingFile(std::u16string_view path)
    {
        if (known_->Contains(path)) return;
        if (const auto removed = removed_.find(PictureIdentity(path)); removed != removed_.end()) {
            if (whose_ == TWhose::Rescan) return;
            unremoved_.insert(removed->second.key);
            removed_.erase(removed);
        }
        const std::int32_t id = NextID();
        known_->Add(path);
        engine_.files_.emplace_back(id, path, folders_);
        addedIDs_.push_back(id);
        addedPaths_.Add(path);
    }

    // A new file of that name later is a new picture.
    void ForgetRemovedThatAreGone(const TWatchedFolder& folder)
    {
        for (auto entry = removed_.begin(); entry != removed_.end();) {
            const std::u16string& path = entry->second.value;
            if (IsInWatchedFolder(folder, path) && !HasFile(path)) {
                unremoved_.insert(entry->second.key);
                entry = removed_.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    // The IDs continue from "LastID" as the file held it when the batch began: nothing
    // writes the file before the batch's own write.
    std::int32_t NextID()
    {
        if (!ids_) ids_.emplace(storedLastID_, StoredIDsAbove(*settings_, storedLastID_));
        return ids_->Next();
    }

    TWallpaperEngine& engine_;
    TWhose whose_;
    std::shared_ptr<const TIniDocument> settings_;  // as the batch began, until its write
    std::optional<TKnownPictures> known_;
    std::unordered_map<std::u16string, TStoredPair> removed_;  // by the path's identity
    std::unordered_set<std::u16string> unremoved_;             // keys of "Removed" to drop
    std::int32_t storedLastID_ = 0;
    std::optional<TWallpaperIDs> ids_;
    TPathFolders folders_;  // of the pictures the batch adds to the list
    // The new pictures' keys and paths, for the write: no string per picture, so a big
    // import leaves no room of freed strings behind in the heap.
    std::vector<std::int32_t> addedIDs_;
    TPathList addedPaths_;
    std::vector<std::pair<const TSettingKey*, std::u16string>> values_;
    std::vector<TWatchedFolder> remembered_;
};

}  // namespace tapistro

#endif
