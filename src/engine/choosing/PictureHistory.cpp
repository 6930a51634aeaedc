/*
 * Keeps applied pictures as a list of IDs with a current index, and turns that list to and from
 * comma-separated text. Back and Forward only find a place; the index changes when the caller
 * passes it to MoveTo. While the list is not empty, Record and FromText leave the index inside it,
 * which Present relies on.
 */
#include "engine/choosing/PictureHistory.h"

#include "storage/NumberText.h"

namespace tapistro {

void TPictureHistory::Record(std::int32_t id)
{
    if (!ids_.empty()) {
        ids_.resize(at_ + 1);
        // Recording the present picture again adds no entry, but the places after it are already
        // dropped.
        if (ids_.back() == id) return;
    }
    ids_.push_back(id);
    // The oldest go first; at_ is set afterwards because this shifts every index.
    if (ids_.size() > kMaxPictures) ids_.erase(ids_.begin(), ids_.end() - kMaxPictures);
    at_ = ids_.size() - 1;
}

std::optional<std::size_t> TPictureHistory::Back(const std::function<bool(std::int32_t)>& usable) const
{
    // The test comes before the decrement, so at_ = 2 tries 1, then 0, and at_ = 0 tries nothing
    // without wrapping. Entries equal to the present picture are passed over, as moving there
    // would change nothing.
    for (std::size_t place = at_; place-- > 0;)
        if (ids_[place] != Present() && usable(ids_[place])) return place;
    return std::nullopt;
}

std::optional<std::size_t> TPictureHistory::Forward(const std::function<bool(std::int32_t)>& usable) const
{
    for (std::size_t place = at_ + 1; place < ids_.size(); ++place)
        if (ids_[place] != Present() && usable(ids_[place])) return place;
    return std::nullopt;
}

std::u16string FormatIDList(const std::vector<std::int32_t>& ids)
{
    std::u16string text;
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if (index != 0) text += u',';
        text += FormatNumber(ids[index]);
    }
    return text;
}

std::vector<std::int32_t> ParseIDList(std::u16string_view text)
{
    std::vector<std::int32_t> ids;
    while (!text.empty()) {
        const std::size_t comma = text.find(u',');
        const std::optional<std::int32_t> id = ParseNumber(text.substr(0, comma));
        // One bad piece discards the IDs already read too.
        if (!id || *id <= 0) return {};
        ids.push_back(*id);
        text = comma == std::u16string_view::npos ? std::u16string_view() : text.substr(comma + 1);
    }
    return ids;
}

std::u16string TPictureHistory::IDsText() const
{
    return FormatIDList(ids_);
}

TPictureHistory TPictureHistory::FromText(std::u16string_view ids, std::int32_t place)
{
    TPictureHistory history;
    history.ids_ = ParseIDList(ids);
    if (history.ids_.size() > kMaxPictures) return {};
    // Leaving here keeps size() - 1 below from wrapping.
    if (history.ids_.empty()) return history;
    // A place outside the list falls back to the newest picture: with three IDs, 5 or -1 becomes
    // 2.
    if (place < 0 || static_cast<std::size_t>(place) >= history.ids_.size())
        history.at_ = history.ids_.size() - 1;
    else
        history.at_ = static_cast<std::size_t>(place);
    return history;
}

}  // namespace tapistro
