#include "engine/choosing/ShuffleDeck.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <unordered_set>

namespace tapistro {

namespace {

// Sorted IDs rather than a hash set: a set of 100,000 IDs is 100,000 blocks to allocate,
// and under Wine that alone held the window's thread for tens of milliseconds.
std::vector<std::int32_t> SortedIDsOf(const TWallpaperFiles& files)
{
    std::vector<std::int32_t> ids;
    ids.reserve(files.size());
    for (const TWallpaperFile& file : files)
        ids.push_back(file.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool Holds(const std::vector<std::int32_t>& sortedIDs, std::int32_t id)
{
    return std::binary_search(sortedIDs.begin(), sortedIDs.end(), id);
}

// An ID given twice joins once, in its first place.
std::vector<std::int32_t> FirstOfEach(std::vector<std::int32_t> ids)
{
    std::vector<std::int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return ids;
    std::unordered_set<std::int32_t> seen;
    std::erase_if(ids, [&](std::int32_t id) { return !seen.insert(id).second; });
    return ids;
}

// One line of positive IDs separated by blanks; nothing when anything else is on it.
std::optional<std::vector<std::int32_t>> ParseIDs(std::string_view line)
{
    std::vector<std::int32_t> ids;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        std::int32_t id = 0;
        const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), id);
        if (error != std::errc() || id <= 0 || (end != line.data() + line.size() && *end != ' ')) return std::nullopt;
        ids.push_back(id);
        at = static_cast<std::size_t>(end - line.data());
    }
    return ids;
}

void AppendIDs(std::string& text, const std::vector<std::int32_t>& ids)
{
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if (index != 0) text += ' ';
        text += std::to_string(ids[index]);
    }
    text += "\r\n";
}

// From this many pictures on, they join in one pass rather than one insertion each (each
// insertion moves half the deck: a hundred thousand of them took seconds).
constexpr std::size_t kJoinInOnePass = 8;

// Puts each joining ID at a random place among `toCome`, as inserting them one by one at
// random places would: every choice of places and every order of the joining IDs alike.
void JoinAtRandomPlaces(std::vector<std::int32_t>& toCome, std::vector<std::int32_t> joining, std::mt19937& generator)
{
    if (joining.size() < kJoinInOnePass) {
        for (const std::int32_t id : joining) {
            std::uniform_int_distribution<std::size_t> place(0, toCome.size());
            toCome.insert(toCome.begin() + static_cast<std::ptrdiff_t>(place(generator)), id);
        }
        return;
    }
    std::shuffle(joining.begin(), joining.end(), generator);
    std::vector<std::int32_t> merged;
    merged.reserve(toCome.size() + joining.size());
    auto staying = toCome.begin();
    auto coming = joining.begin();
    // Each place goes to a joining ID with the share of them among the IDs left.
    while (staying != toCome.end() || coming != joining.end()) {
        const auto stayingLeft = static_cast<std::size_t>(toCome.end() - staying);
        const auto comingLeft = static_cast<std::size_t>(joining.end() - coming);
        std::uniform_int_distribution<std::size_t> pick(0, stayingLeft + comingLeft - 1);
        merged.push_back(pick(generator) < comingLeft ? *coming++ : *staying++);
    }
    toCome = std::move(merged);
}

}  // namespace

void TShuffleDeck::Sync(const TWallpaperFiles& files, std::mt19937& generator)
{
    const std::vector<std::int32_t> listed = SortedIDsOf(files);
    const auto gone = [&](std::int32_t id) { return !Holds(listed, id); };
    toCome_.erase(std::remove_if(toCome_.begin(), toCome_.end(), gone), toCome_.end());
    dealt_.erase(std::remove_if(dealt_.begin(), dealt_.end(), gone), dealt_.end());
    std::vector<std::int32_t> ids;
    ids.reserve(files.size());
    for (const TWallpaperFile& file : files)
        ids.push_back(file.id);
    Add(ids, generator);
}

void TShuffleDeck::Add(const std::vector<std::int32_t>& ids, std::mt19937& generator)
{
    std::vector<std::int32_t> known(toCome_);
    known.insert(known.end(), dealt_.begin(), dealt_.end());
    std::sort(known.begin(), known.end());
    std::vector<std::int32_t> joining;
    for (const std::int32_t id : ids) {
        if (!Holds(known, id)) joining.push_back(id);
    }
    JoinAtRandomPlaces(toCome_, FirstOfEach(std::move(joining)), generator);
}

void TShuffleDeck::Remove(const std::unordered_set<std::int32_t>& ids)
{
    const auto removed = [&](std::int32_t id) { return ids.count(id) != 0; };
    toCome_.erase(std::remove_if(toCome_.begin(), toCome_.end(), removed), toCome_.end());
    dealt_.erase(std::remove_if(dealt_.begin(), dealt_.end(), removed), dealt_.end());
}

std::optional<std::int32_t> TShuffleDeck::Draw(const TWallpaperFiles& files, std::int32_t justShown,
                                               std::mt19937& generator,
                                               const std::function<bool(std::int32_t)>& preferred)
{
    if (toCome_.empty()) Deal(files, justShown, generator);
    if (toCome_.empty()) return std::nullopt;
    auto next = std::prev(toCome_.end());
    if (preferred) {
        const auto found = std::find_if(toCome_.rbegin(), toCome_.rend(), preferred);
        if (found != toCome_.rend()) next = std::prev(found.base());
    }
    const std::int32_t id = *next;
    toCome_.erase(next);
    dealt_.push_back(id);
    return id;
}

void TShuffleDeck::Take(const std::vector<std::int32_t>& ids, const TWallpaperFiles& files, std::int32_t justShown,
                        std::mt19937& generator)
{
    for (const std::int32_t id : ids) {
        if (toCome_.empty()) Deal(files, justShown, generator);
        const auto place = std::find(toCome_.begin(), toCome_.end(), id);
        if (place == toCome_.end()) continue;
        toCome_.erase(place);
        dealt_.push_back(id);
    }
}

void TShuffleDeck::Deal(const TWallpaperFiles& files, std::int32_t justShown, std::mt19937& generator)
{
    dealt_.clear();
    toCome_.clear();
    for (const TWallpaperFile& file : files)
        toCome_.push_back(file.id);
    std::shuffle(toCome_.begin(), toCome_.end(), generator);
    // The round begins at the back: the picture just shown goes to a random other place.
    if (toCome_.size() > 1 && toCome_.back() == justShown) {
        std::uniform_int_distribution<std::size_t> other(0, toCome_.size() - 2);
        std::swap(toCome_.back(), toCome_[other(generator)]);
    }
}

std::string TShuffleDeck::ToText() const
{
    std::string text;
    AppendIDs(text, toCome_);
    AppendIDs(text, dealt_);
    return text;
}

std::optional<TShuffleDeck> TShuffleDeck::FromText(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (lines.size() != 2) return std::nullopt;
    const std::optional<std::vector<std::int32_t>> toCome = ParseIDs(lines[0]);
    const std::optional<std::vector<std::int32_t>> dealt = ParseIDs(lines[1]);
    if (!toCome || !dealt) return std::nullopt;
    // An ID twice is no deck this program wrote.
    std::unordered_set<std::int32_t> seen;
    for (const auto* ids : {&*toCome, &*dealt})
        for (std::int32_t id : *ids)
            if (!seen.insert(id).second) return std::nullopt;
    TShuffleDeck deck;
    deck.toCome_ = *toCome;
    deck.dealt_ = *dealt;
    return deck;
}

}  // namespace tapistro
