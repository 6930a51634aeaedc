// "Previous picture": back through the pictures applied before and on again, passing over
// those no longer usable, and the two values it is kept in.
#include <gtest/gtest.h>

#include <set>

#include "engine/choosing/PictureHistory.h"

namespace tapistro {
namespace {

const auto kAll = [](std::int32_t) { return true; };

// Goes back (or on) and moves there, as the engine does once the picture is applied.
std::optional<std::int32_t> Step(TPictureHistory& history, bool back,
                                 const std::function<bool(std::int32_t)>& usable = kAll)
{
    const std::optional<std::size_t> place = back ? history.Back(usable) : history.Forward(usable);
    if (!place) return std::nullopt;
    history.MoveTo(*place);
    return history.Present();
}

TEST(PictureHistory, BackStopsAtTheOldestAndOnFollowsTheSamePictures)
{
    TPictureHistory history;
    for (std::int32_t id : {1, 2, 3})
        history.Record(id);
    EXPECT_EQ(Step(history, true), 2);
    EXPECT_EQ(Step(history, true), 1);
    EXPECT_EQ(Step(history, true), std::nullopt);
    EXPECT_EQ(history.Present(), 1);
    EXPECT_EQ(Step(history, false), 2);
    EXPECT_EQ(Step(history, false), 3);
    EXPECT_EQ(Step(history, false), std::nullopt);

    // A new picture from an older place drops what came after it.
    Step(history, true);
    history.Record(7);
    EXPECT_EQ(history.IDsText(), u"1,2,7");
    EXPECT_EQ(Step(history, false), std::nullopt);
}

TEST(PictureHistory, PicturesNoLongerUsableArePassedOver)
{
    TPictureHistory history;
    for (std::int32_t id : {1, 2, 3, 4})
        history.Record(id);
    const std::set<std::int32_t> gone{2, 3};
    const auto usable = [&](std::int32_t id) { return gone.count(id) == 0; };
    EXPECT_EQ(Step(history, true, usable), 1);
    EXPECT_EQ(Step(history, false, usable), 4);
    EXPECT_EQ(Step(history, true, [](std::int32_t) { return false; }), std::nullopt);
    EXPECT_EQ(history.Present(), 4);
}

TEST(PictureHistory, KeepsTheLastFiftyAndNoRepeatOfThePresentPicture)
{
    TPictureHistory history;
    for (std::int32_t id = 1; id <= 60; ++id)
        history.Record(id);
    history.Record(60);
    std::size_t steps = 0;
    while (Step(history, true))
        ++steps;
    EXPECT_EQ(steps, TPictureHistory::kMaxPictures - 1);
    EXPECT_EQ(history.Present(), 11);
}

TEST(PictureHistory, StoredValuesGiveTheHistoryBackAndDamagedOnesAnEmptyOne)
{
    TPictureHistory history;
    for (std::int32_t id : {5, 9, 12})
        history.Record(id);
    Step(history, true);
    const TPictureHistory read =
        TPictureHistory::FromText(history.IDsText(), static_cast<std::int32_t>(history.Place()));
    EXPECT_EQ(read.IDsText(), u"5,9,12");
    EXPECT_EQ(read.Present(), 9);
    EXPECT_EQ(TPictureHistory::FromText(u"5,9", 7).Present(), 9);  // a place past the end: the newest

    for (const char16_t* damaged : {u"5,,9", u"5,x", u"-3", u"5;9"})
        EXPECT_TRUE(TPictureHistory::FromText(damaged, 0).Empty());
    EXPECT_TRUE(TPictureHistory::FromText(u"", 0).Empty());
}

}  // namespace
}  // namespace tapistro
