// Adding, listing and removing the user's pictures.
#include <windows.h>

#include <optional>
#include <unordered_set>

#include "engine/Collection.h"
#include "engine/WallpaperEngine.h"
#include "imaging/PictureFormats.h"
#include "storage/FileHelpers.h"
#include "storage/IniDocument.h"
#include "storage/NumberText.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"

namespace tapistro {

namespace {

// Whether a stored picture's file is there. HasFile lists the folder for the name, which
// some file systems do entry by entry, so a rebuild of thousands of pictures in one
// folder would cost the square of their number; reading the attributes finds the file
// by its path. Like HasFile, a folder is no picture file.
bool IsPictureFilePresent(const std::u16string& path)
{
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

// The adds of one command. Each new picture gets its ID as the one-by-one adds would
// give it, but the settings file is written once at the end: the new keys after the
// section's last line, then "LastID", every other line of the file as it was. A folder of
// thousands of pictures therefore costs one rewrite of the file instead of one per
// picture. When the adds fail (the IDs run out, the file cannot be written) the list is
// built again from the file, so it shows exactly what the file holds.
class TWallpaperEngine::TAddBatch {
public:
    explicit TAddBatch(TWallpaperEngine& engine) : engine_(engine)
    {
        for (const TWallpaperFile& file : engine_.files_)
            identities_.insert(PictureIdentity(file.FullPath));
    }

    void AddFile(const std::u16string& path)
    {
        if (HasFile(path)) AddExistingFile(path);
    }

    void AddFolder(const std::u16string& folder)
    {
        if (!HasFolder(folder)) return;
        TBusyCursor busy(engine_.listener_);
        TSearchRecW entry;
        for (std::uint32_t code = StartSearch(folder + u"\\*.*", faAnyFile, entry); code == 0;
             code = ContinueSearch(entry)) {
            if (entry.EntryName == u"." || entry.EntryName == u".." ||
                (entry.Attributes & (faVolumeID | faDirectory)) != 0 ||
                !IsPictureExtension(ExtensionOf(entry.EntryName)))
                continue;
            AddExistingFile(folder + u"\\" + entry.EntryName);
        }
        EndSearch(entry);
    }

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
    // Writes what was added. Nothing is written when nothing was added.
    void Commit()
    {
        if (added_.empty()) return;
        engine_.Settings().Update([&](TIniDocument& settings) {
            settings.AppendPairs(setting::kFiles, added_);
            settings.SetValue(setting::LastID.Section, setting::LastID.Name, FormatNumber(ids_->LastID()));
        });
        added_.clear();
    }

    void RebuildAfterFailure() noexcept
    {
        try {
            engine_.ReloadWallpaperList();
        } catch (...) {
            // The first error is the one to report.
        }
    }

    class TBusyCursor {
    public:
        explicit TBusyCursor(EngineListener& listener) : listener_(listener) { listener_.BusyChanged(true); }
        ~TBusyCursor() { listener_.BusyChanged(false); }
        TBusyCursor(const TBusyCursor&) = delete;
        TBusyCursor& operator=(const TBusyCursor&) = delete;

    private:
        EngineListener& listener_;
    };

    void AddExistingFile(const std::u16string& path)
    {
        if (identities_.count(PictureIdentity(path)) != 0) return;
        const std::int32_t id = NextID();
        identities_.insert(PictureIdentity(path));
        engine_.files_.push_back({NameOf(path), path, id});
        added_.push_back({WallpaperKey(id), path});
    }

    // The IDs continue from "LastID" as the file holds it when the first picture comes.
    std::int32_t NextID()
    {
        if (!ids_) {
            const TIniDocument settings = engine_.Settings().Read();
            std::vector<std::int32_t> taken;
            for (const TStoredPair& pair : settings.Pairs(setting::kFiles)) {
                if (const std::optional<std::int32_t> id = ParseWallpaperKey(pair.Key)) taken.push_back(*id);
            }
            ids_.emplace(ReadNumber(settings, setting::LastID), std::move(taken));
        }
        return ids_->Next();
    }

    TWallpaperEngine& engine_;
    std::unordered_set<std::u16string> identities_;
    std::optional<TWallpaperIDs> ids_;
    std::vector<TStoredPair> added_;
};

void TWallpaperEngine::AddWallpaperFile(const std::u16string& path)
{
    TAddBatch batch(*this);
    batch.Run([&] { batch.AddFile(path); });
}

void TWallpaperEngine::AddWallpaperFolder(const std::u16string& folder)
{
    TAddBatch batch(*this);
    batch.Run([&] { batch.AddFolder(folder); });
}

void TWallpaperEngine::ReloadWallpaperList()
{
    files_.clear();
    const TIniDocument settings = Settings().Read();
    const std::int32_t lastID = ReadNumber(settings, setting::LastID);
    TWallpaperFiles stored = CollectStoredPictures(settings.Pairs(setting::kFiles), lastID);
    for (TWallpaperFile& file : stored) {
        if (IsPictureFilePresent(file.FullPath)) files_.push_back(std::move(file));
    }
    // Added pictures join the random order's round, removed ones leave it.
    deck_.Sync(files_, random_);
    listener_.ListChanged();
}

void TWallpaperEngine::AddDroppedPaths(const std::vector<std::u16string>& paths)
{
    if (paths.empty()) return;
    TAddBatch batch(*this);
    batch.Run([&] {
        for (const std::u16string& path : paths) {
            if (HasFolder(path))
                batch.AddFolder(path);
            else
                batch.AddFile(path);
        }
    });
    ReloadWallpaperList();
}

std::u16string TWallpaperEngine::DialogStartFolder() const
{
    std::u16string lastDir = ReadText(Settings().Read(), setting::LastDir);
    return HasFolder(lastDir) ? lastDir : std::u16string();
}

void TWallpaperEngine::AddChosenFiles(const std::vector<std::u16string>& files)
{
    TAddBatch batch(*this);
    batch.Run([&] {
        for (const std::u16string& file : files)
            batch.AddFile(file);
    });
    if (!files.empty()) {
        const std::u16string folder = FolderOf(files.front());
        if (!folder.empty() && HasFolder(folder)) Settings().Write(setting::LastDir, folder);
    }
    ReloadWallpaperList();
}

void TWallpaperEngine::AddChosenFolder(const std::u16string& folder)
{
    AddWallpaperFolder(folder);
    if (HasFolder(folder)) Settings().Write(setting::LastDir, folder);
    ReloadWallpaperList();
}

void TWallpaperEngine::RemoveWallpapers(const std::vector<std::int32_t>& ids)
{
    const std::unordered_set<std::int32_t> removed(ids.begin(), ids.end());
    Settings().Update([&](TIniDocument& settings) {
        settings.RemoveKeys(setting::kFiles, [&](std::u16string_view key) {
            const std::optional<std::int32_t> id = ParseWallpaperKey(key);
            return id && removed.count(*id) != 0;
        });
    });
    ReloadWallpaperList();
}

}  // namespace tapistro
