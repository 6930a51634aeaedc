#include "engine/NextPicture.h"

namespace tapistro {

bool CanChange(const TWallpaperFiles& files, std::int32_t currentID)
{
    if (files.empty()) return false;
    return !(files.size() == 1 && files.front().id == currentID);
}

std::optional<std::int32_t> NextInListOrder(const TWallpaperFiles& files, std::int32_t currentID)
{
    if (files.empty()) return std::nullopt;
    const std::ptrdiff_t currentRow = RowOfID(files, currentID);
    const bool wrap = currentRow < 0 || static_cast<std::size_t>(currentRow) + 1 == files.size();
    return files[wrap ? 0 : static_cast<std::size_t>(currentRow) + 1].id;
}

TChangeOrder::TChangeOrder(const TWallpaperFiles& files, std::int32_t currentID, TShuffleDeck* deck,
                           std::mt19937& generator)
    : files_(files), currentID_(currentID), deck_(deck), generator_(generator)
{
}

std::optional<std::int32_t> TChangeOrder::Next()
{
    if (tried_ == 0 && !CanChange(files_, currentID_)) return std::nullopt;
    const std::optional<std::size_t> row = deck_ ? NextRowFromDeck() : NextRowInListOrder();
    if (!row) return std::nullopt;
    ++tried_;
    lastRow_ = row;
    return files_[*row].id;
}

std::optional<std::size_t> TChangeOrder::NextRowInListOrder()
{
    if (!lastRow_) {
        const std::optional<std::int32_t> first = NextInListOrder(files_, currentID_);
        return first ? std::optional<std::size_t>(static_cast<std::size_t>(RowOfID(files_, *first))) : std::nullopt;
    }
    const std::size_t row = (*lastRow_ + 1) % files_.size();
    if (tried_ >= files_.size() || files_[row].id == currentID_) return std::nullopt;
    return row;
}

// A deck dealt anew during the change may bring a picture tried already: it is drawn
// past, with room for a whole second round before giving up.
std::optional<std::size_t> TChangeOrder::NextRowFromDeck()
{
    for (std::size_t draw = 0; draw <= 2 * files_.size(); ++draw) {
        const std::optional<std::int32_t> id = deck_->Draw(files_, currentID_, generator_);
        if (!id) return std::nullopt;
        if (*id == currentID_ || triedIDs_.count(*id) != 0) continue;
        const std::ptrdiff_t row = RowOfID(files_, *id);
        if (row < 0) continue;
        triedIDs_.insert(*id);
        return static_cast<std::size_t>(row);
    }
    return std::nullopt;
}

}  // namespace tapistro
