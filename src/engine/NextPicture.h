// Which picture a change applies next.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

#include "engine/ShuffleDeck.h"
#include "engine/WallpaperFile.h"

namespace tapistro {

// Whether a change has anything to do: not with an empty list, nor with a single picture
// that is already current.
bool CanChange(const TWallpaperFiles& files, std::int32_t currentID);

// List order: the row after the current picture's row, wrapping to the first row; the
// first row when the current picture is not listed. Nothing for an empty list.
std::optional<std::int32_t> NextInListOrder(const TWallpaperFiles& files, std::int32_t currentID);

// The pictures one change tries, one after another, until one can be applied. In list
// order: the one NextInListOrder gives, then the rows after it (wrapping). At random (with
// a deck): the deck's next pictures, so every picture comes once before any comes again.
// Each listed picture comes at most once, and the current one never does.
class TChangeOrder {
public:
    // List order without a deck; random order with one, which the caller keeps in line
    // with the list.
    TChangeOrder(const TWallpaperFiles& files, std::int32_t currentID, TShuffleDeck* deck, std::mt19937& generator);
    // The next picture to try; nothing when every one was tried.
    std::optional<std::int32_t> Next();

private:
    std::optional<std::size_t> NextRowInListOrder();
    std::optional<std::size_t> NextRowFromDeck();

    const TWallpaperFiles& files_;
    std::int32_t currentID_;
    TShuffleDeck* deck_;
    std::mt19937& generator_;
    std::size_t tried_ = 0;
    std::optional<std::size_t> lastRow_;
    std::unordered_set<std::int32_t> triedIDs_;  // drawn from the deck
};

}  // namespace tapistro
