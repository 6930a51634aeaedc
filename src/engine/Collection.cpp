#include "engine/Collection.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/SettingsFile.h"
#include "storage/NumberText.h"
#include "storage/PathParts.h"
#include "storage/Wtf8.h"

namespace tapistro {

namespace {

char16_t LowerAToZ(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// A single-key read gives a value without one pair of enclosing double quotes.
std::u16string_view UnquotedValue(std::u16string_view value)
{
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') return value.substr(1, value.size() - 2);
    return value;
}

// FNV-1a over the units as PictureIdentity folds them; a path's hash goes on from the hash
// of its folder part.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
std::uint64_t IdentityHash(std::u16string_view text, std::uint64_t hash = kHashStart)
{
    for (const char16_t unit : text)
        hash = (hash ^ LowerAToZ(unit)) * 1099511628211ull;
    return hash;
}

}  // namespace

std::u16string PictureIdentity(std::u16string_view path)
{
    std::u16string folded(path);
    std::transform(folded.begin(), folded.end(), folded.begin(), LowerAToZ);
    return folded;
}

bool IsSamePicture(std::u16string_view left, std::u16string_view right)
{
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char16_t a, char16_t b) { return LowerAToZ(a) == LowerAToZ(b); });
}

std::u16string WallpaperKey(std::int32_t id)
{
    return FormatNumber(id);
}

std::optional<std::int32_t> ParseWallpaperKey(std::u16string_view key)
{
    if (key.empty() || key.size() > 10 || key.front() == u'0') return std::nullopt;
    std::int64_t value = 0;
    for (char16_t unit : key) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t CountedLastID(std::int32_t storedLastID)
{
    return std::max<std::int32_t>(storedLastID, 0);
}

std::vector<bool> ListedStoredLines(const TIniDocument& settings, std::int32_t lastID)
{
    // Each ID with its line's place, in ID order; of the lines with one key the first wins.
    std::vector<std::pair<std::int32_t, std::size_t>> lineOfID;
    std::size_t lines = 0;
    settings.ForEachKey(setting::kFiles, [&](std::u16string_view key) {
        const std::optional<std::int32_t> id = ParseWallpaperKey(key);
        if (id && *id <= lastID) lineOfID.emplace_back(*id, lines);
        ++lines;
    });
    std::sort(lineOfID.begin(), lineOfID.end());
    std::vector<bool> listed(lines, false);
    for (std::size_t at = 0; at < lineOfID.size(); ++at) {
        if (at == 0 || lineOfID[at].first != lineOfID[at - 1].first) listed[lineOfID[at].second] = true;
    }
    return listed;
}

TWallpaperFiles CollectStoredPictures(const TIniDocument& settings, std::int32_t lastID)
{
    const std::vector<bool> listed = ListedStoredLines(settings, lastID);
    TWallpaperFiles pictures;
    pictures.reserve(static_cast<std::size_t>(std::count(listed.begin(), listed.end(), true)));
    TPathFolders folders;
    std::size_t line = 0;
    settings.ForEachPair(setting::kFiles, [&](std::u16string_view key, std::u16string_view value) {
        if (listed[line++]) pictures.emplace_back(*ParseWallpaperKey(key), UnquotedValue(value), folders);
    });
    std::sort(pictures.begin(), pictures.end(),
              [](const TWallpaperFile& left, const TWallpaperFile& right) { return left.ID < right.ID; });
    return pictures;
}

TKnownPictures::TKnownPictures(const TWallpaperFiles& list, const TIniDocument& settings, std::int32_t lastID)
    : list_(list)
{
    listed_.reserve(list.size());
    for (std::size_t row = 0; row < list.size(); ++row)
        listed_.emplace_back(IdentityHash(NameOfRow(row), IdentityHash(list[row].FolderPart())), row);
    std::sort(listed_.begin(), listed_.end());
    const std::vector<bool> stored = ListedStoredLines(settings, lastID);
    std::size_t line = 0;
    settings.ForEachPair(setting::kFiles, [&](std::u16string_view, std::u16string_view value) {
        if (!stored[line++]) return;
        const std::u16string_view path = UnquotedValue(value);
        if (!IsListed(path, IdentityHash(path))) others_.insert(PictureIdentity(path));
    });
}

bool TKnownPictures::IsListed(std::u16string_view path, std::uint64_t hash) const
{
    auto candidate = std::lower_bound(listed_.begin(), listed_.end(), std::make_pair(hash, std::size_t{0}));
    for (; candidate != listed_.end() && candidate->first == hash; ++candidate) {
        const std::u16string_view folderPart = list_[candidate->second].FolderPart();
        const std::u16string_view name = NameOfRow(candidate->second);
        if (path.size() == folderPart.size() + name.size() &&
            IsSamePicture(path.substr(0, folderPart.size()), folderPart) &&
            IsSamePicture(path.substr(folderPart.size()), name))
            return true;
    }
    return false;
}

std::u16string_view TKnownPictures::NameOfRow(std::size_t row) const
{
    name_.clear();
    AppendFromWtf8(name_, list_[row].FileNameWtf8());
    return name_;
}

bool TKnownPictures::Contains(std::u16string_view path) const
{
    return IsListed(path, IdentityHash(path)) || others_.count(PictureIdentity(path)) != 0;
}

void TKnownPictures::Add(std::u16string_view path)
{
    others_.insert(PictureIdentity(path));
}

EWallpaperIDsExhausted::EWallpaperIDsExhausted()
    : EWideError(u"No more pictures can be added: every picture number up to 2147483647 has been used.")
{
}

TWallpaperIDs::TWallpaperIDs(std::int32_t storedLastID, std::vector<std::int32_t> takenKeys)
    : lastID_(CountedLastID(storedLastID)), taken_(std::move(takenKeys))
{
    std::sort(taken_.begin(), taken_.end());
}

bool TWallpaperIDs::IsTaken(std::int32_t id) const
{
    return std::binary_search(taken_.begin(), taken_.end(), id);
}

std::int32_t TWallpaperIDs::Next()
{
    std::int32_t candidate = lastID_;
    do {
        if (candidate == std::numeric_limits<std::int32_t>::max()) throw EWallpaperIDsExhausted();
        ++candidate;
    } while (IsTaken(candidate));
    lastID_ = candidate;
    return candidate;
}

}  // namespace tapistro
