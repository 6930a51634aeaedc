#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "FilesWithIDs.h"
#include "engine/choosing/NextPicture.h"

namespace tapistro {
namespace {

TEST(ListOrder, TakesTheRowAfterTheCurrentOneAndWraps)
{
    const TWallpaperFiles abc = FilesWithIDs({2, 5, 9});  // A, B, C
    struct Case {
        std::int32_t current;
        std::int32_t next;
    };
    const Case cases[] = {
        {5, 9},          // B current: C
        {9, 2},          // C current: back to A
        {2, 5}, {7, 2},  // the current picture was removed: the first row
        {0, 2},          // nothing applied yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextInListOrder(abc, c.current), c.next) << "current " << c.current;
    EXPECT_EQ(NextInListOrder({}, 0), std::nullopt);
    EXPECT_EQ(NextInListOrder(FilesWithIDs({4}), 4), 4);
}

TEST(ChangeNeeded, NotForAnEmptyListNorForTheOnlyPictureWhenCurrent)
{
    EXPECT_FALSE(CanChange({}, 0));
    EXPECT_FALSE(CanChange(FilesWithIDs({4}), 4));
    EXPECT_TRUE(CanChange(FilesWithIDs({4}), 3));
    EXPECT_TRUE(CanChange(FilesWithIDs({4, 6}), 4));
}

std::vector<std::int32_t> AllTries(TChangeOrder order)
{
    std::vector<std::int32_t> tries;
    for (std::optional<std::int32_t> id = order.Next(); id; id = order.Next())
        tries.push_back(*id);
    return tries;
}

TEST(ChangeOrder, ListOrderTriesEveryOtherPictureOnceFromTheNextRow)
{
    const TWallpaperFiles files = FilesWithIDs({2, 5, 9, 11});
    std::mt19937 generator(1);
    struct Case {
        std::int32_t current;
        std::vector<std::int32_t> tries;
    };
    const Case cases[] = {
        {5, {9, 11, 2}},     // never the current picture itself
        {11, {2, 5, 9}},     // wrapping at the end
        {7, {2, 5, 9, 11}},  // current not listed: every row from the first
        {0, {2, 5, 9, 11}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllTries(TChangeOrder(files, c.current, nullptr, generator)), c.tries) << "current " << c.current;
    EXPECT_TRUE(AllTries(TChangeOrder(FilesWithIDs({4}), 4, nullptr, generator)).empty());
    EXPECT_TRUE(AllTries(TChangeOrder({}, 0, nullptr, generator)).empty());
}

// At random, one change tries the deck's pictures until one can be applied: every other
// picture at most once, never the current one, also across a new deal.
TEST(ChangeOrder, RandomOrderTriesTheDecksPicturesEachOnce)
{
    const TWallpaperFiles files = FilesWithIDs({1, 2, 3, 4, 5, 6});
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        std::mt19937 generator(seed);
        TShuffleDeck deck;
        // Part of a round gone already: the change runs into a new deal.
        for (int draw = 0; draw < 4; ++draw)
            deck.Draw(files, 0, generator);
        std::vector<std::int32_t> tries = AllTries(TChangeOrder(files, 4, &deck, generator));
        std::sort(tries.begin(), tries.end());
        ASSERT_EQ(tries, (std::vector<std::int32_t>{1, 2, 3, 5, 6})) << "seed " << seed;
    }
    std::mt19937 generator(1);
    TShuffleDeck deck;
    EXPECT_TRUE(AllTries(TChangeOrder(FilesWithIDs({4}), 4, &deck, generator)).empty());
    EXPECT_EQ(AllTries(TChangeOrder(FilesWithIDs({4}), 2, &deck, generator)), (std::vector<std::int32_t>{4}));
}

constexpr TPictureShape kLandscape = TPictureShape::Landscape;
constexpr TPictureShape kPortrait = TPictureShape::Portrait;
constexpr TPictureShape kSquare = TPictureShape::Square;
constexpr TPictureShape kUnknown = TPictureShape::Unknown;

// For a monitor's shape the rows after the current one that fit come first (a picture of
// unknown shape fits any), then the others, each once, in list order.
TEST(ChangeOrder, ListOrderTriesThePicturesThatFitTheMonitorFirst)
{
    const TWallpaperFiles files = FilesWithShapes(
        {{1, kLandscape}, {2, kPortrait}, {3, kUnknown}, {4, kLandscape}, {5, kPortrait}, {6, kSquare}});
    std::mt19937 generator(1);
    struct Case {
        std::int32_t current;
        TPictureShape monitor;
        std::vector<std::int32_t> tries;
    };
    const Case cases[] = {
        {2, kLandscape, {3, 4, 1, 5, 6}},
        {4, kPortrait, {5, 2, 3, 6, 1}},
        {0, kSquare, {3, 6, 1, 2, 4, 5}},
        {6, kPortrait, {2, 3, 5, 1, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllTries(TChangeOrder(files, c.current, nullptr, generator, c.monitor)), c.tries)
            << "current " << c.current;
}

// At random a monitor takes the deck's next picture that fits it while one is still to come
// in the round, else its next of any shape; the deck still deals each picture once a round.
TEST(ChangeOrder, RandomOrderDrawsTheNextFittingPictureOfTheRound)
{
    const TWallpaperFiles files = FilesWithShapes({{1, kLandscape},
                                                   {2, kLandscape},
                                                   {3, kPortrait},
                                                   {4, kLandscape},
                                                   {5, kUnknown},
                                                   {6, kPortrait},
                                                   {7, kLandscape},
                                                   {8, kSquare}});
    const auto shapeOf = [&](std::int32_t id) { return files[static_cast<std::size_t>(id - 1)].shape; };
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        std::mt19937 generator(seed);
        TShuffleDeck deck;
        deck.Sync(files, generator);
        std::int32_t shown = 0;
        for (int round = 0; round < 3; ++round) {
            std::multiset<std::int32_t> dealt;
            for (std::size_t change = 0; change < files.size(); ++change) {
                const TPictureShape monitor = change % 2 == 0 ? kLandscape : kPortrait;
                // An empty deck is dealt anew: then every picture is to come.
                const bool oneFits = std::any_of(files.begin(), files.end(), [&](const TWallpaperFile& file) {
                    const bool toCome = deck.ToCome().empty() || std::find(deck.ToCome().begin(), deck.ToCome().end(),
                                                                           file.id) != deck.ToCome().end();
                    return toCome && file.id != shown && ShapeFits(file.shape, monitor);
                });
                const std::optional<std::int32_t> id = TChangeOrder(files, shown, &deck, generator, monitor).Next();
                ASSERT_TRUE(id);
                ASSERT_EQ(ShapeFits(shapeOf(*id), monitor), oneFits) << "seed " << seed << " id " << *id;
                dealt.insert(*id);
                shown = *id;
            }
            ASSERT_EQ(dealt, (std::multiset<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8})) << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace tapistro
