#include <gtest/gtest.h>

#include "engine/model/FlagOptions.h"
#include "storage/IniDocument.h"

namespace tapistro {
namespace {

// When each on/off option acts, for every placement (Automatic to Span, by stored number)
// with and without a lock screen the program may set.
TEST(FlagOptions, EachActsWhereItsPlacementOrTheSystemServesIt)
{
    struct Case {
        TEngineOption option;
        bool usable[7];  // Automatic, Center, Tile, Stretch, Fill, Fit, Span
        bool needsLockScreen;
    };
    const Case cases[] = {
        {TEngineOption::Random, {1, 1, 1, 1, 1, 1, 1}, false},
        {TEngineOption::PicturePerMonitor, {0, 0, 0, 0, 1, 1, 0}, false},
        {TEngineOption::MatchShapes, {0, 0, 0, 0, 1, 1, 1}, false},
        {TEngineOption::KeepSubject, {0, 0, 0, 0, 1, 0, 1}, false},
        {TEngineOption::LockScreen, {1, 1, 1, 1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        for (int stored = 0; stored < 7; ++stored) {
            for (bool lockScreen : {false, true}) {
                const TOptionContext context{PlacementOfStored(stored), lockScreen};
                const bool expected = c.usable[stored] && (lockScreen || !c.needsLockScreen);
                EXPECT_EQ(OptionUsable(c.option, context), expected)
                    << static_cast<int>(c.option) << " Pos=" << stored << " lock screen " << lockScreen;
                TEngineOptions options;
                options.*(FindFlagOption(c.option)->field) = true;
                EXPECT_EQ(FlagInEffect(options, c.option, context), expected) << static_cast<int>(c.option);
                options.*(FindFlagOption(c.option)->field) = false;
                EXPECT_FALSE(FlagInEffect(options, c.option, context)) << static_cast<int>(c.option);
            }
        }
    }
    // The options with rules of their own are not on/off rows, and always usable.
    EXPECT_EQ(FindFlagOption(TEngineOption::Minutes), nullptr);
    EXPECT_TRUE(OptionUsable(TEngineOption::ChangeOnTimer, {}));
}

// Files of earlier versions lack the later keys: those options load off; each key is read
// case-blind as the file has it, and only into its own option.
TEST(FlagOptions, ReadFromTheFileEachUnderItsOwnKey)
{
    const TIniDocument stored =
        TIniDocument::FromBytes("[Main]\r\nrandom=1\r\nMatchShapes=7\r\nKeepSubject=0\r\n[Other]\r\nLockScreen=1\r\n");
    TEngineOptions options;
    options.keepSubject = true;
    options.lockScreen = true;
    ReadFlagOptions(stored, options);
    EXPECT_TRUE(options.random);
    EXPECT_TRUE(options.matchShapes);
    EXPECT_FALSE(options.keepSubject);
    EXPECT_FALSE(options.lockScreen);  // only [Main] holds the options
    EXPECT_FALSE(options.picturePerMonitor);
}

}  // namespace
}  // namespace tapistro
