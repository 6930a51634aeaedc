#include "engine/NextPicture.h"

namespace tapistro {

bool CanChange(const TWallpaperFiles& files, std::int32_t currentID)
{
    if (files.empty()) return false;
    return !(files.size() == 1 && files.front().ID == currentID);
}

std::optional<std::int32_t> NextInListOrder(const TWallpaperFiles& files, std::int32_t currentID)
{
    if (files.empty()) return std::nullopt;
    const std::ptrdiff_t currentRow = RowOfID(files, currentID);
    const bool wrap = currentRow < 0 || static_cast<std::size_t>(currentRow) + 1 == files.size();
    return files[wrap ? 0 : static_cast<std::size_t>(currentRow) + 1].ID;
}

std::optional<std::int32_t> NextAtRandom(const TWallpaperFiles& files, std::int32_t currentID, std::mt19937& generator)
{
    if (!CanChange(files, currentID)) return std::nullopt;
    std::uniform_int_distribution<std::size_t> anyRow(0, files.size() - 1);
    std::int32_t id = 0;
    do {
        id = files[anyRow(generator)].ID;
    } while (id == currentID);
    return id;
}

TChangeOrder::TChangeOrder(const TWallpaperFiles& files, std::int32_t currentID, bool random, std::mt19937& generator)
    : files_(files), currentID_(currentID), random_(random), generator_(generator)
{
}

std::optional<std::int32_t> TChangeOrder::Next()
{
    if (tried_ == 0 && !CanChange(files_, currentID_)) return std::nullopt;
    const std::optional<std::size_t> row = random_ ? NextRowAtRandom() : NextRowInListOrder();
    if (!row) return std::nullopt;
    ++tried_;
    lastRow_ = row;
    return files_[*row].ID;
}

std::optional<std::size_t> TChangeOrder::NextRowInListOrder()
{
    if (!lastRow_) {
        const std::optional<std::int32_t> first = NextInListOrder(files_, currentID_);
        return first ? std::optional<std::size_t>(static_cast<std::size_t>(RowOfID(files_, *first))) : std::nullopt;
    }
    const std::size_t row = (*lastRow_ + 1) % files_.size();
    if (tried_ >= files_.size() || files_[row].ID == currentID_) return std::nullopt;
    return row;
}

std::optional<std::size_t> TChangeOrder::NextRowAtRandom()
{
    if (!lastRow_) {
        const std::optional<std::int32_t> first = NextAtRandom(files_, currentID_, generator_);
        return first ? std::optional<std::size_t>(static_cast<std::size_t>(RowOfID(files_, *first))) : std::nullopt;
    }
    if (tried_ == 1) {
        for (std::size_t row = 0; row < files_.size(); ++row) {
            if (row != *lastRow_ && files_[row].ID != currentID_) untriedRows_.push_back(row);
        }
    }
    if (untriedRows_.empty()) return std::nullopt;
    std::uniform_int_distribution<std::size_t> anyUntried(0, untriedRows_.size() - 1);
    const std::size_t pick = anyUntried(generator_);
    const std::size_t row = untriedRows_[pick];
    untriedRows_[pick] = untriedRows_.back();
    untriedRows_.pop_back();
    return row;
}

}  // namespace tapistro
