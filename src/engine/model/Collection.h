// Decisions of the picture collection that touch no file: when two paths are the same
// picture, which keys of section "Files" a rebuild reads,
// and which IDs new pictures get.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/model/WallpaperFile.h"
#include "storage/CustomIniFile.h"
#include "storage/IniDocument.h"
#include "storage/StorageErrors.h"

namespace tapistro {

// The form in which two paths are compared: only the letters A-Z are lowered, every other
// code unit stays as it is.
std::u16string PictureIdentity(std::u16string_view path);
bool IsSamePicture(std::u16string_view left, std::u16string_view right);
// A hash of the listed picture's PictureIdentity, made without the folded path: the same
// path gives the same number at every start.
std::uint64_t PictureIdentityHash(const TWallpaperFile& file);

// The key of a picture in section "Files": the ID in decimal without leading zeros.
std::u16string WallpaperKey(std::int32_t id);
// The ID a key names, when it is written that way and is positive; nothing otherwise
// ("007", "+7", " 7", "0", "-3" and "x" name no picture).
std::optional<std::int32_t> ParseWallpaperKey(std::u16string_view key);
// The same for a key in WTF-8, as the settings document holds it.
std::optional<std::int32_t> ParseWallpaperKey(std::string_view key);

// A stored "LastID" as the collection counts it: a negative value counts as 0.
std::int32_t CountedLastID(std::int32_t storedLastID);

// One line "key=value" of section "Files" as the file holds it.
using TStoredPair = TIniPair;

// Of the "key=value" lines of section "Files", in file order, those a rebuild lists: keys
// naming IDs from 1 to lastID, the first line winning among repeated keys.
std::vector<bool> ListedStoredLines(const TIniDocument& settings, std::int32_t lastID);

// The pictures a rebuild lists from section "Files", in ascending order of ID, each path
// as a single-key read gives it (one pair of enclosing double quotes removed). Whether
// the files exist is the caller's test.
TWallpaperFiles CollectStoredPictures(const TIniDocument& settings, std::int32_t lastID);

// Paths as IsSamePicture compares them, added one by one and looked up between the adds:
// their text in one WTF-8 buffer and an open hash table of places in it. An add of 100,000
// pictures makes no string per picture, whose freed room a heap keeps after the add.
class TPictureSet {
public:
    bool Contains(std::u16string_view path) const;
    void Add(std::u16string_view path);

private:
    struct TSlot {
        std::uint64_t hash = 0;
        std::uint32_t start = 0;  // of the path in text_
        std::uint32_t size = 0;
        bool taken = false;
    };
    // The slot that holds the path, or the free one where it would go.
    std::size_t SlotOf(std::string_view path, std::uint64_t hash) const;
    void Grow();

    std::string text_;
    std::vector<TSlot> slots_;  // a power of two of them, at most half taken
    std::size_t taken_ = 0;
};

// Which paths name a picture the collection already holds, as IsSamePicture compares
// them: the list's pictures, the pictures a rebuild lists from section "Files" (a file
// that is missing now still has its ID), and those added since. With 100,000 pictures
// this is made on every add, so it copies no path of the list. The first look-ups go
// through the list and the section one by one, in the bytes they hold (a dropped
// picture's add costs a few milliseconds); after those, the pictures are indexed once.
class TKnownPictures {
public:
    static constexpr int kLookupsBeforeIndex = 16;
    // `list` must outlive this; rows added to it later are not looked at.
    TKnownPictures(const TWallpaperFiles& list, std::shared_ptr<const TIniDocument> settings, std::int32_t lastID,
                   int lookupsBeforeIndex = kLookupsBeforeIndex);

    bool Contains(std::u16string_view path);
    void Add(std::u16string_view path);

private:
    bool ListHolds(std::u16string_view path) const;
    bool SectionHolds(std::u16string_view path);
    void MakeIndex();
    bool IsListed(std::u16string_view path, std::uint64_t hash) const;
    // The row's name, in a buffer the next call reuses: no string per row.
    std::u16string_view NameOfRow(std::size_t row) const;

    const TWallpaperFiles& list_;
    std::size_t rows_;  // of the list, when this was made
    std::shared_ptr<const TIniDocument> settings_;
    std::int32_t lastID_;
    int lookupsLeft_;                            // before the index is made
    std::optional<std::vector<bool>> listable_;  // ListedStoredLines, once needed
    bool indexed_ = false;
    std::vector<std::pair<std::uint64_t, std::size_t>> listed_;  // the hash of each row's path and the row, by hash
    TPictureSet others_;                                         // the adds, and the rest once indexed
    mutable std::u16string name_;
};

// The paths of the pictures a rebuild lists from section "Files", as IsSamePicture compares
// them: for a look through a big watched library to leave out, on its own thread, what is
// stored already. One buffer of the paths in WTF-8 and a sorted hash of each: no string
// per picture.
class TStoredPaths {
public:
    TStoredPaths(const TIniDocument& settings, std::int32_t lastID);
    bool Holds(std::u16string_view path) const;

private:
    struct TEntry {
        std::uint64_t hash;
        std::uint32_t start;
        std::uint32_t size;
        bool operator<(const TEntry& other) const noexcept { return hash < other.hash; }
    };
    std::string text_;
    std::vector<TEntry> entries_;  // by hash
};

// The IDs above `lastID` that keys of section "Files" name: the IDs new pictures pass over.
std::vector<std::int32_t> StoredIDsAbove(const TIniDocument& settings, std::int32_t lastID);

// Raised when no positive ID is left for a new picture.
class EWallpaperIDsExhausted : public EWideError {
public:
    EWallpaperIDsExhausted();
};

// Hands out the IDs of new pictures after "LastID": each is one more than the last one
// handed out, passing over IDs whose key already exists in "Files", so no stored picture
// is ever overwritten. Raises EWallpaperIDsExhausted instead of going past 2,147,483,647.
class TWallpaperIDs {
public:
    // `takenKeys`: the IDs that already have a key in "Files".
    TWallpaperIDs(std::int32_t storedLastID, std::vector<std::int32_t> takenKeys);

    std::int32_t Next();
    std::int32_t LastID() const noexcept { return lastID_; }

private:
    bool IsTaken(std::int32_t id) const;

    std::int32_t lastID_;
    std::vector<std::int32_t> taken_;  // sorted
};

}  // namespace tapistro
