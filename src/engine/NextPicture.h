// Which picture a change applies next.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/WallpaperFile.h"

namespace tapistro {

// Whether a change has anything to do: not with an empty list, nor with a single picture
// that is already current.
bool CanChange(const TWallpaperFiles& files, std::int32_t currentID);

// List order: the row after the current picture's row, wrapping to the first row; the
// first row when the current picture is not listed. Nothing for an empty list.
std::optional<std::int32_t> NextInListOrder(const TWallpaperFiles& files, std::int32_t currentID);

// Random order: a row drawn uniformly, drawn again while it is the current picture.
// Nothing when CanChange is false.
std::optional<std::int32_t> NextAtRandom(const TWallpaperFiles& files, std::int32_t currentID, std::mt19937& generator);

// The pictures one change tries, one after another, until one can be applied: first the
// one NextInListOrder or NextAtRandom gives, then, in list order, the rows after it
// (wrapping), and at random a new draw among the pictures not yet tried. Each listed
// picture comes at most once, and the current one never does.
class TChangeOrder {
public:
    TChangeOrder(const TWallpaperFiles& files, std::int32_t currentID, bool random, std::mt19937& generator);
    // The next picture to try; nothing when every one was tried.
    std::optional<std::int32_t> Next();

private:
    std::optional<std::size_t> NextRowInListOrder();
    std::optional<std::size_t> NextRowAtRandom();

    const TWallpaperFiles& files_;
    std::int32_t currentID_;
    bool random_;
    std::mt19937& generator_;
    std::size_t tried_ = 0;
    std::optional<std::size_t> lastRow_;
    std::vector<std::size_t> untriedRows_;  // at random, from the second try on
};

}  // namespace tapistro
