#include "engine/Collection.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "storage/NumberText.h"
#include "storage/PathParts.h"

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

TWallpaperFiles CollectStoredPictures(const std::vector<TStoredPair>& files, std::int32_t lastID)
{
    // Each ID with its line's place, in ID order; of the lines with one key the first wins.
    std::vector<std::pair<std::int32_t, std::size_t>> lineOfID;
    lineOfID.reserve(files.size());
    for (std::size_t line = 0; line < files.size(); ++line) {
        const std::optional<std::int32_t> id = ParseWallpaperKey(files[line].Key);
        if (id && *id <= lastID) lineOfID.emplace_back(*id, line);
    }
    std::sort(lineOfID.begin(), lineOfID.end());
    lineOfID.erase(std::unique(lineOfID.begin(), lineOfID.end(),
                               [](const auto& left, const auto& right) { return left.first == right.first; }),
                   lineOfID.end());
    TWallpaperFiles pictures;
    pictures.reserve(lineOfID.size());
    TPathFolders folders;
    for (const auto& [id, line] : lineOfID)
        pictures.emplace_back(id, UnquotedValue(files[line].Value), folders);
    return pictures;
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
