#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/NextPicture.h"

namespace tapistro {
namespace {

TWallpaperFiles FilesWithIDs(std::initializer_list<std::int32_t> ids)
{
    TWallpaperFiles files;
    for (std::int32_t id : ids)
        files.push_back({u"f", u"C:\\f", id});
    return files;
}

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

TEST(RandomOrder, TwoPicturesAlternate)
{
    const TWallpaperFiles two = FilesWithIDs({3, 8});
    std::mt19937 generator(12345);
    std::int32_t current = 3;
    for (int change = 0; change < 200; ++change) {
        const std::optional<std::int32_t> next = NextAtRandom(two, current, generator);
        ASSERT_TRUE(next);
        ASSERT_EQ(*next, current == 3 ? 8 : 3);
        current = *next;
    }
}

TEST(RandomOrder, OnePictureIsTakenOnlyWhenNotCurrent)
{
    std::mt19937 generator(1);
    EXPECT_EQ(NextAtRandom(FilesWithIDs({6}), 2, generator), 6);
    EXPECT_EQ(NextAtRandom(FilesWithIDs({6}), 6, generator), std::nullopt);
    EXPECT_EQ(NextAtRandom({}, 0, generator), std::nullopt);
}

TEST(RandomOrder, NeverTheCurrentOneAndEveryOtherComes)
{
    const TWallpaperFiles five = FilesWithIDs({1, 2, 3, 4, 5});
    std::mt19937 generator(777);
    std::map<std::int32_t, int> drawn;
    for (int change = 0; change < 4000; ++change)
        ++drawn[*NextAtRandom(five, 3, generator)];
    EXPECT_EQ(drawn.count(3), 0u);
    ASSERT_EQ(drawn.size(), 4u);
    for (const auto& [id, count] : drawn)
        EXPECT_NEAR(count, 1000, 150) << "picture " << id;  // uniform among the other four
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
        EXPECT_EQ(AllTries(TChangeOrder(files, c.current, false, generator)), c.tries) << "current " << c.current;
    EXPECT_TRUE(AllTries(TChangeOrder(FilesWithIDs({4}), 4, false, generator)).empty());
    EXPECT_TRUE(AllTries(TChangeOrder({}, 0, false, generator)).empty());
}

TEST(ChangeOrder, RandomOrderDrawsAgainAmongTheUntriedOnly)
{
    const TWallpaperFiles files = FilesWithIDs({1, 2, 3, 4, 5, 6});
    std::map<std::int32_t, int> secondTries;
    for (std::uint32_t seed = 0; seed < 600; ++seed) {
        std::mt19937 generator(seed);
        std::vector<std::int32_t> tries = AllTries(TChangeOrder(files, 4, true, generator));
        ASSERT_EQ(tries.size(), 5u) << "seed " << seed;
        ++secondTries[tries[1]];
        std::sort(tries.begin(), tries.end());
        ASSERT_EQ(tries, (std::vector<std::int32_t>{1, 2, 3, 5, 6})) << "seed " << seed;
    }
    EXPECT_EQ(secondTries.size(), 5u);  // the second try is a draw too, not the next row
}

}  // namespace
}  // namespace tapistro
