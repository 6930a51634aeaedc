#include "engine/choosing/NextPicture.h"

#include <algorithm>
#include <functional>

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
                           std::mt19937& generator, std::optional<TPictureShape> monitorShape)
    : files_(files), currentID_(currentID), deck_(deck), generator_(generator), monitorShape_(monitorShape)
{
}

std::optional<std::int32_t> TChangeOrder::Next()
{
    if (tried_ == 0 && !CanChange(files_, currentID_)) return std::nullopt;
    const std::optional<std::size_t> row = deck_ ? NextRowFromDeck() : NextRowInListOrder();
    if (!row) return std::nullopt;
    ++tried_;
    return files_[*row].id;
}

bool TChangeOrder::Fits(const TWallpaperFile& file) const
{
    return !monitorShape_ || ShapeFits(file.shape, *monitorShape_);
}

// Step i of the walk is the i-th row from the first (wrapping); in the first walk only the
// rows that fit are taken, in the second only the others, so without a shape the second
// takes none.
std::optional<std::size_t> TChangeOrder::NextRowInListOrder()
{
    const std::size_t rows = files_.size();
    if (!firstRow_) firstRow_ = static_cast<std::size_t>(RowOfID(files_, *NextInListOrder(files_, currentID_)));
    for (; step_ < 2 * rows; ++step_) {
        const std::size_t row = (*firstRow_ + step_) % rows;
        if (files_[row].id == currentID_ || Fits(files_[row]) != (step_ < rows)) continue;
        ++step_;
        return row;
    }
    return std::nullopt;
}

// The sorted IDs that fit are made once, at the first draw: a lookup of each ID in the
// list would walk it for every picture still to come.
std::function<bool(std::int32_t)> TChangeOrder::Preference()
{
    if (!monitorShape_) return nullptr;
    if (!fittingIDs_) {
        fittingIDs_.emplace();
        for (const TWallpaperFile& file : files_)
            if (Fits(file)) fittingIDs_->push_back(file.id);
        std::sort(fittingIDs_->begin(), fittingIDs_->end());
    }
    return [this](std::int32_t id) {
        return !Spent(id) && std::binary_search(fittingIDs_->begin(), fittingIDs_->end(), id);
    };
}

bool TChangeOrder::Spent(std::int32_t id) const
{
    return id == currentID_ || triedIDs_.count(id) != 0;
}

// A deck dealt anew during the change may bring a picture tried already: it is drawn
// past, with room for a whole second round before giving up. Such a picture that comes
// next is drawn past whatever the monitor's shape, so the round goes as it would without
// one.
std::optional<std::size_t> TChangeOrder::NextRowFromDeck()
{
    const std::function<bool(std::int32_t)> preferred = Preference();
    for (std::size_t draw = 0; draw <= 2 * files_.size(); ++draw) {
        const std::vector<std::int32_t>& toCome = deck_->ToCome();
        const bool passNext = !toCome.empty() && Spent(toCome.back());
        const std::optional<std::int32_t> id =
            deck_->Draw(files_, currentID_, generator_, passNext ? nullptr : preferred);
        if (!id) return std::nullopt;
        if (Spent(*id)) continue;
        const std::ptrdiff_t row = RowOfID(files_, *id);
        if (row < 0) continue;
        triedIDs_.insert(*id);
        return static_cast<std::size_t>(row);
    }
    return std::nullopt;
}

}  // namespace tapistro
