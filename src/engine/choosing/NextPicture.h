// Which picture a change applies next.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

#include "engine/model/PictureShape.h"
#include "engine/choosing/ShuffleDeck.h"
#include "engine/model/WallpaperFile.h"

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
// For a monitor of a given shape, the pictures that fit it come first: in list order those
// of the rows after the current one, then the rest in the same order; at random the deck's
// next that fits among those still to come in the round, else its next.
class TChangeOrder {
public:
    // List order without a deck; random order with one, which the caller keeps in line
    // with the list. No shape: every picture fits.
    TChangeOrder(const TWallpaperFiles& files, std::int32_t currentID, TShuffleDeck* deck, std::mt19937& generator,
                 std::optional<TPictureShape> monitorShape = std::nullopt);
    // The next picture to try; nothing when every one was tried.
    std::optional<std::int32_t> Next();

private:
    std::optional<std::size_t> NextRowInListOrder();
    std::optional<std::size_t> NextRowFromDeck();
    bool Fits(const TWallpaperFile& file) const;
    // For the deck's draw: the pictures that fit and are still to try; none without a shape.
    std::function<bool(std::int32_t)> Preference();
    // The current picture, or one this order gave already.
    bool Spent(std::int32_t id) const;

    const TWallpaperFiles& files_;
    std::int32_t currentID_;
    TShuffleDeck* deck_;
    std::mt19937& generator_;
    std::optional<TPictureShape> monitorShape_;
    std::size_t tried_ = 0;
    // List order: the rows from the first one after the current, walked twice (those that
    // fit, then the others); how far the walk has come.
    std::optional<std::size_t> firstRow_;
    std::size_t step_ = 0;
    std::unordered_set<std::int32_t> triedIDs_;            // drawn from the deck
    std::optional<std::vector<std::int32_t>> fittingIDs_;  // sorted, made at the first draw for a shape
};

}  // namespace tapistro
