#include "engine/PictureHistory.h"

#include "storage/NumberText.h"

namespace tapistro {

void TPictureHistory::Record(std::int32_t id)
{
    if (!ids_.empty()) {
        ids_.resize(at_ + 1);
        if (ids_.back() == id) return;
    }
    ids_.push_back(id);
    if (ids_.size() > kMaxPictures) ids_.erase(ids_.begin(), ids_.end() - kMaxPictures);
    at_ = ids_.size() - 1;
}

std::optional<std::size_t> TPictureHistory::Back(const std::function<bool(std::int32_t)>& usable) const
{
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

std::u16string TPictureHistory::IDsText() const
{
    std::u16string text;
    for (std::size_t index = 0; index < ids_.size(); ++index) {
        if (index != 0) text += u',';
        text += FormatNumber(ids_[index]);
    }
    return text;
}

TPictureHistory TPictureHistory::FromText(std::u16string_view ids, std::int32_t place)
{
    TPictureHistory history;
    while (!ids.empty()) {
        const std::size_t comma = ids.find(u',');
        const std::optional<std::int32_t> id = ParseNumber(ids.substr(0, comma));
        if (!id || *id <= 0) return {};
        history.ids_.push_back(*id);
        ids = comma == std::u16string_view::npos ? std::u16string_view() : ids.substr(comma + 1);
    }
    if (history.ids_.size() > kMaxPictures) return {};
    if (history.ids_.empty()) return history;
    if (place < 0 || static_cast<std::size_t>(place) >= history.ids_.size())
        history.at_ = history.ids_.size() - 1;
    else
        history.at_ = static_cast<std::size_t>(place);
    return history;
}

}  // namespace tapistro
