// The random order as a shuffled deck: every listed picture comes once before any comes
// again. The deck is kept in the data folder between runs (deck.txt), as two lines of IDs:
// those still to come, the next one last, and those already dealt in this round.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/model/WallpaperFile.h"

namespace tapistro {

class TShuffleDeck {
public:
    // Brings the deck in line with the list: IDs no longer listed leave it, and listed IDs
    // it has never seen join the pictures still to come, each at a random place.
    void Sync(const TWallpaperFiles& files, std::mt19937& generator);
    // The same for an edit of the list that is known: pictures added (those never seen join
    // the ones still to come, each at a random place), pictures removed.
    void Add(const std::vector<std::int32_t>& ids, std::mt19937& generator);
    void Remove(const std::unordered_set<std::int32_t>& ids);

    // The next picture of the deck, taken off it. An empty deck is dealt anew from the
    // list, never beginning with `justShown` while another picture is listed. With
    // `preferred`, the next of the pictures still to come that it accepts, when one is
    // left: the round still deals each picture once.
    std::optional<std::int32_t> Draw(const TWallpaperFiles& files, std::int32_t justShown, std::mt19937& generator,
                                     const std::function<bool(std::int32_t)>& preferred = nullptr);

    // The pictures of `ids`, drawn from a copy of the deck and shown, leave the round now
    // as their draws would have taken them: whatever moved the deck since the copy (an add,
    // a rescan), exactly those are dealt. An ID no longer to come stays as it is, but when
    // none is left to come, the next round is dealt first, as the copy's draw did.
    void Take(const std::vector<std::int32_t>& ids, const TWallpaperFiles& files, std::int32_t justShown,
              std::mt19937& generator);

    // Still to come, the next one last.
    const std::vector<std::int32_t>& ToCome() const noexcept { return toCome_; }
    const std::vector<std::int32_t>& Dealt() const noexcept { return dealt_; }

    // The file's text; nothing for a text that is not a deck (the caller deals anew).
    std::string ToText() const;
    static std::optional<TShuffleDeck> FromText(std::string_view text);

private:
    void Deal(const TWallpaperFiles& files, std::int32_t justShown, std::mt19937& generator);

    std::vector<std::int32_t> toCome_;  // the next at the back, so a draw pops it
    std::vector<std::int32_t> dealt_;
};

}  // namespace tapistro
