#include <gtest/gtest.h>

#include <map>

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
        {5, 9},  // B current: C
        {9, 2},  // C current: back to A
        {2, 5},
        {7, 2},  // the current picture was removed: the first row
        {0, 2},  // nothing applied yet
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

}  // namespace
}  // namespace tapistro
