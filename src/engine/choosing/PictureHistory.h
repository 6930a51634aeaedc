// The pictures applied before, for "Previous picture": up to 50, the oldest first, and the
// place of the one on the desktop. Going back and then on again follows the same pictures;
// a picture applied anew from an older place drops the ones after it, as a browser does.
// Kept in [Main] as "History" (IDs, the oldest first) and "HistoryAt" (the place, from 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapistro {

// A list of picture IDs as settings.ini keeps them: "12,7,30". A text with anything but
// positive numbers gives an empty list.
std::u16string FormatIDList(const std::vector<std::int32_t>& ids);
std::vector<std::int32_t> ParseIDList(std::u16string_view text);

class TPictureHistory {
public:
    static constexpr std::size_t kMaxPictures = 50;

    // A picture was applied by a change or on purpose (not by going back or on).
    void Record(std::int32_t id);

    // The picture before or after the present place that `usable` accepts (still listed,
    // its file there), passing over those it refuses; nothing at either end. Move to it
    // once it has been applied.
    std::optional<std::size_t> Back(const std::function<bool(std::int32_t)>& usable) const;
    std::optional<std::size_t> Forward(const std::function<bool(std::int32_t)>& usable) const;
    void MoveTo(std::size_t place) { at_ = place; }

    std::int32_t At(std::size_t place) const { return ids_.at(place); }
    // The picture at the present place; 0 when the history is empty.
    std::int32_t Present() const { return ids_.empty() ? 0 : ids_[at_]; }
    bool Empty() const noexcept { return ids_.empty(); }

    std::u16string IDsText() const;
    std::size_t Place() const noexcept { return at_; }
    // From the two stored values; anything unreadable gives an empty history.
    static TPictureHistory FromText(std::u16string_view ids, std::int32_t place);

private:
    std::vector<std::int32_t> ids_;
    std::size_t at_ = 0;
};

}  // namespace tapistro
