/*
 * Turns the stored picture lines of a settings document into rows, answers whether a path is known
 * already, and hands out new picture numbers. ListedStoredLines decides by a line's place which
 * stored lines count, and the readers that use its flags walk the same section again with their
 * own line counter, so the document must not change between the passes. Paths are the same when
 * they differ only in the case of A-Z; the hashes fold the same way and only narrow a search, the
 * text decides. TKnownPictures scans for its first lookups and then builds an index, while
 * TWallpaperIDs counts upwards past numbers in use.
 */
#include "engine/model/Collection.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/settings/SettingsFile.h"
#include "storage/NumberText.h"
#include "storage/PathParts.h"
#include "storage/Wtf8.h"

namespace tapistro {

namespace {

// Letters outside A-Z stay as they are, so É and é remain different. A byte of 0x80 and above is
// left alone too, whether char is signed or not.
template <typename Unit>
Unit LowerAToZ(Unit unit)
{
    return (unit >= 'A' && unit <= 'Z') ? static_cast<Unit>(unit - 'A' + 'a') : unit;
}

// Two texts the same but for the case of A-Z. In WTF-8 this is the same test as in UTF-16:
// a unit outside ASCII is written with bytes of 0x80 and above only.
template <typename Unit>
bool IsSameFolded(std::basic_string_view<Unit> left, std::basic_string_view<Unit> right)
{
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(),
                                                     [](Unit a, Unit b) { return LowerAToZ(a) == LowerAToZ(b); });
}

// A single-key read gives a value without one pair of enclosing double quotes.
template <typename Unit>
std::basic_string_view<Unit> UnquotedValue(std::basic_string_view<Unit> value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

// Takes only the plain decimal form of 1 to 2147483647: "12" gives 12, while "0", "012", "+12" and
// "12 " give nothing. An ID therefore has exactly one spelling as a key.
template <typename Unit>
std::optional<std::int32_t> ParseKey(std::basic_string_view<Unit> key)
{
    // Ten digits at most keep the sum below far inside 64 bits; 2147483648 gets through here and
    // is refused by the range test after the loop.
    if (key.empty() || key.size() > 10 || key.front() == '0') return std::nullopt;
    std::int64_t value = 0;
    for (const Unit unit : key) {
        if (unit < '0' || unit > '9') return std::nullopt;
        value = value * 10 + (unit - '0');
    }
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// FNV-1a over the units as PictureIdentity folds them; a path's hash goes on from the hash
// of its folder part.
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
// UTF-16 and WTF-8 forms of a path hash alike only while it is ASCII, so a hash made from one must
// not be looked up among hashes made from the other.
template <typename Unit>
std::uint64_t IdentityHash(std::basic_string_view<Unit> text, std::uint64_t hash = kHashStart)
{
    // Without the unsigned cast, a byte of 0x80 and above would be sign-extended where char is
    // signed, and set the upper bits of the hash.
    for (const Unit unit : text)
        hash = (hash ^ static_cast<std::make_unsigned_t<Unit>>(LowerAToZ(unit))) * 1099511628211ull;
    return hash;
}

}  // namespace

std::u16string PictureIdentity(std::u16string_view path)
{
    std::u16string folded(path);
    std::transform(folded.begin(), folded.end(), folded.begin(), LowerAToZ<char16_t>);
    return folded;
}

// Gives the same value as hashing the whole path in one go, because the hash runs unit by unit;
// the folder must come first.
std::uint64_t PictureIdentityHash(const TWallpaperFile& file)
{
    return IdentityHash(std::u16string_view(file.FileName()), IdentityHash(file.FolderPart()));
}

bool IsSamePicture(std::u16string_view left, std::u16string_view right)
{
    return IsSameFolded(left, right);
}

std::u16string WallpaperKey(std::int32_t id)
{
    return FormatNumber(id);
}

std::optional<std::int32_t> ParseWallpaperKey(std::u16string_view key)
{
    return ParseKey(key);
}

std::optional<std::int32_t> ParseWallpaperKey(std::string_view key)
{
    return ParseKey(key);
}

// A negative stored number counts as 0, so the first ID given after it is 1 unless that is taken.
std::int32_t CountedLastID(std::int32_t storedLastID)
{
    return std::max<std::int32_t>(storedLastID, 0);
}

// The result has one flag for each line of the section. With lastID 5 and the keys 3, x, 3, 9,
// only the first line is flagged: x is no key, the second 3 repeats and 9 is above the last ID.
std::vector<bool> ListedStoredLines(const TIniDocument& settings, std::int32_t lastID)
{
    // Each ID with its line's place, in ID order; of the lines with one key the first wins.
    std::vector<std::pair<std::int32_t, std::size_t>> lineOfID;
    std::size_t lines = 0;
    settings.ForEachKey(setting::kFiles, [&](std::u16string_view key) {
        const std::optional<std::int32_t> id = ParseWallpaperKey(key);
        if (id && *id <= lastID) lineOfID.emplace_back(*id, lines);
        // Refused keys are counted as well, or the flags would slip against the lines the callers
        // walk.
        ++lines;
    });
    // Pairs sort by ID and then by line, which puts the earliest line first in each run of equal
    // IDs.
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
        // The counter must step on unlisted lines too. A flagged line has a key that parsed, so
        // the optional holds a value.
        if (listed[line++]) pictures.emplace_back(*ParseWallpaperKey(key), UnquotedValue(value), folders);
    });
    std::sort(pictures.begin(), pictures.end(),
              [](const TWallpaperFile& left, const TWallpaperFile& right) { return left.id < right.id; });
    return pictures;
}

// The row count is fixed here: a picture that joins the list later is found only if it is also
// given to Add.
TKnownPictures::TKnownPictures(const TWallpaperFiles& list, std::shared_ptr<const TIniDocument> settings,
                               std::int32_t lastID, int lookupsBeforeIndex)
    : list_(list), rows_(list.size()), settings_(std::move(settings)), lastID_(lastID), lookupsLeft_(lookupsBeforeIndex)
{
}

// With lookupsBeforeIndex 2, the first two calls scan and the third builds the index; with 0 the
// first call builds it.
bool TKnownPictures::Contains(std::u16string_view path)
{
    // The index, once made, holds the stored pictures the list lacks among the others.
    if (!indexed_ && lookupsLeft_-- <= 0) MakeIndex();
    if (others_.Contains(path)) return true;
    if (indexed_) return IsListed(path, IdentityHash(path));
    return ListHolds(path) || SectionHolds(path);
}

// Row by row, names first; the rows of a folder share its text, which is compared once.
bool TKnownPictures::ListHolds(std::u16string_view path) const
{
    const std::u16string_view namePart = NamePartOf(path);
    const std::u16string_view folderPart = path.substr(0, path.size() - namePart.size());
    const std::string name = ToWtf8(namePart);
    const char16_t* folderSeen = nullptr;
    bool sameFolder = false;
    for (std::size_t row = 0; row < rows_; ++row) {
        if (!IsSameFolded(list_[row].FileNameWtf8(), std::string_view(name))) continue;
        const std::u16string_view rowFolder = list_[row].FolderPart();
        // The address of the folder text stands for the text: a run of matching names in one
        // folder reuses the last answer, and a new address is compared afresh.
        if (rowFolder.data() != folderSeen) {
            folderSeen = rowFolder.data();
            sameFolder = IsSamePicture(rowFolder, folderPart);
        }
        if (sameFolder) return true;
    }
    return false;
}

// Line by line in the document's bytes; whether a rebuild lists a line that has the path
// is asked only then.
bool TKnownPictures::SectionHolds(std::u16string_view path)
{
    const std::string wanted = ToWtf8(path);
    std::vector<std::size_t> lines;
    std::size_t line = 0;
    settings_->ForEachPairWtf8(setting::kFiles, [&](std::string_view, std::string_view value) {
        if (IsSameFolded(UnquotedValue(value), std::string_view(wanted))) lines.push_back(line);
        ++line;
    });
    // A path found on no line, listed or not, ends here without the cost of sorting the section's
    // IDs.
    if (lines.empty()) return false;
    if (!listable_) listable_ = ListedStoredLines(*settings_, lastID_);
    return std::any_of(lines.begin(), lines.end(), [this](std::size_t at) { return (*listable_)[at]; });
}

void TKnownPictures::MakeIndex()
{
    indexed_ = true;
    listed_.reserve(rows_);
    for (std::size_t row = 0; row < rows_; ++row)
        listed_.emplace_back(IdentityHash(NameOfRow(row), IdentityHash(list_[row].FolderPart())), row);
    // IsListed searches by halves, so the rows must be in order before the stored lines are
    // checked against them below.
    std::sort(listed_.begin(), listed_.end());
    if (!listable_) listable_ = ListedStoredLines(*settings_, lastID_);
    std::size_t line = 0;
    settings_->ForEachPair(setting::kFiles, [&](std::u16string_view, std::u16string_view value) {
        if (!(*listable_)[line++]) return;
        const std::u16string_view path = UnquotedValue(value);
        if (!IsListed(path, IdentityHash(path))) others_.Add(path);
    });
    // Once indexed, Contains no longer reaches SectionHolds, the other reader of these two, so
    // they can go.
    listable_.reset();
    settings_.reset();
}

bool TKnownPictures::IsListed(std::u16string_view path, std::uint64_t hash) const
{
    // Row 0 is the lowest possible, so this lands on the first row with the hash; rows that share
    // it follow one another.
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

// The view points into name_, which the next call overwrites: use it up before asking for another
// row.
std::u16string_view TKnownPictures::NameOfRow(std::size_t row) const
{
    name_.clear();
    AppendFromWtf8(name_, list_[row].FileNameWtf8());
    return name_;
}

void TKnownPictures::Add(std::u16string_view path)
{
    others_.Add(path);
}

bool TPictureSet::Contains(std::u16string_view path) const
{
    // Must come before SlotOf, which needs a table with at least one slot.
    if (taken_ == 0) return false;
    const std::string wanted = ToWtf8(path);
    return slots_[SlotOf(wanted, IdentityHash(std::string_view(wanted)))].taken;
}

void TPictureSet::Add(std::u16string_view path)
{
    // At most half the slots are taken: 16 slots hold 8 paths and the ninth doubles the table. The
    // free slots are what ends the search in SlotOf. An empty set gets its first table here.
    if ((taken_ + 1) * 2 > slots_.size()) Grow();
    const std::string wanted = ToWtf8(path);
    // Slots keep the start and size of a path in 32 bits.
    if (text_.size() + wanted.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("picture paths of 4 GB or more");
    const std::uint64_t hash = IdentityHash(std::string_view(wanted));
    TSlot& slot = slots_[SlotOf(wanted, hash)];
    if (slot.taken) return;
    slot = {hash, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(wanted.size()), true};
    text_ += wanted;
    ++taken_;
}

// Gives the slot that holds the path, or else the free one where it belongs. From slot 15 of 16
// the search goes on at 0. The mask works only because the table's size is a power of two.
std::size_t TPictureSet::SlotOf(std::string_view path, std::uint64_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const TSlot& slot = slots_[at];
        if (!slot.taken) return at;
        if (slot.hash == hash && IsSameFolded(std::string_view(text_).substr(slot.start, slot.size), path)) return at;
    }
}

// The places move to a table twice the size; the text stays as it is.
void TPictureSet::Grow()
{
    const std::vector<TSlot> old =
        std::exchange(slots_, std::vector<TSlot>(std::max<std::size_t>(16, slots_.size() * 2)));
    const std::size_t mask = slots_.size() - 1;
    for (const TSlot& slot : old) {
        if (!slot.taken) continue;
        // The old paths all differ, so the first free slot will do and no text is compared.
        std::size_t at = slot.hash & mask;
        while (slots_[at].taken)
            at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

TStoredPaths::TStoredPaths(const TIniDocument& settings, std::int32_t lastID)
{
    // Two passes over the section: the first adds up the bytes to reserve, the second stores the
    // paths one after another in a single text.
    const std::vector<bool> listable = ListedStoredLines(settings, lastID);
    std::size_t bytes = 0;
    std::size_t line = 0;
    settings.ForEachPairWtf8(setting::kFiles, [&](std::string_view, std::string_view value) {
        if (listable[line++]) bytes += UnquotedValue(value).size();
    });
    text_.reserve(bytes);
    entries_.reserve(static_cast<std::size_t>(std::count(listable.begin(), listable.end(), true)));
    line = 0;
    settings.ForEachPairWtf8(setting::kFiles, [&](std::string_view, std::string_view value) {
        if (!listable[line++]) return;
        const std::string_view path = UnquotedValue(value);
        // The start is the text's size before the path is appended, so this comes before the
        // append.
        entries_.push_back(
            {IdentityHash(path), static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(path.size())});
        text_ += path;
    });
    std::sort(entries_.begin(), entries_.end());
}

bool TStoredPaths::Holds(std::u16string_view path) const
{
    const std::string wanted = ToWtf8(path);
    const TEntry key{IdentityHash(std::string_view(wanted)), 0, 0};
    const auto [first, last] = std::equal_range(entries_.begin(), entries_.end(), key);
    return std::any_of(first, last, [&](const TEntry& entry) {
        return IsSameFolded(std::string_view(text_).substr(entry.start, entry.size), std::string_view(wanted));
    });
}

// These are valid keys that ListedStoredLines leaves out for the same lastID. They come in the
// document's order, and a repeated key repeats here.
std::vector<std::int32_t> StoredIDsAbove(const TIniDocument& settings, std::int32_t lastID)
{
    std::vector<std::int32_t> ids;
    settings.ForEachPairWtf8(setting::kFiles, [&](std::string_view key, std::string_view) {
        const std::optional<std::int32_t> id = ParseWallpaperKey(key);
        if (id && *id > lastID) ids.push_back(*id);
    });
    return ids;
}

EWallpaperIDsExhausted::EWallpaperIDsExhausted()
    : EWideError(u"No more pictures can be added: every picture number up to 2147483647 has been used.")
{
}

TWallpaperIDs::TWallpaperIDs(std::int32_t storedLastID, std::vector<std::int32_t> takenKeys)
    : lastID_(CountedLastID(storedLastID)), taken_(std::move(takenKeys))
{
    // IsTaken searches by halves and needs this order; repeated keys do no harm.
    std::sort(taken_.begin(), taken_.end());
}

bool TWallpaperIDs::IsTaken(std::int32_t id) const
{
    return std::binary_search(taken_.begin(), taken_.end(), id);
}

// With the last ID 5 and 6, 7 and 9 taken, the calls give 8, then 10.
std::int32_t TWallpaperIDs::Next()
{
    std::int32_t candidate = lastID_;
    do {
        // Tested before the step, as going past the largest number would overflow. The throw
        // leaves lastID_ as it was, so later calls fail the same way.
        if (candidate == std::numeric_limits<std::int32_t>::max()) throw EWallpaperIDsExhausted();
        ++candidate;
    } while (IsTaken(candidate));
    lastID_ = candidate;
    return candidate;
}

}  // namespace tapistro
