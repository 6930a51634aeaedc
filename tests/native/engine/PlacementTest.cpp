/*
 * Follows a placement from the stored number, through the choice made for a picture and screen
 * size, to the pair of texts that tell the desktop how to draw it. Automatic is the one placement
 * that depends on the sizes; a chosen one passes through unchanged. The command line that starts
 * the program is checked here too, as exact text.
 */
#include <gtest/gtest.h>

#include "engine/model/Placement.h"
#include "engine/settings/RunEntry.h"

namespace tapistro {
namespace {

TEST(AutomaticPlacement, DecidesFromThePictureAndA1024x768Screen)
{
    struct Case {
        int width, height;
        TPlacement placement;
    };
    // Both sides must be below 640 and 480 to tile: 639 x 479 tiles, while 640 x 479 is centered.
    // Stretch needs both sides above the screen's, so 1025 x 769 stretches but 1280 x 768 does
    // not. Exactly 640 x 480 stretches too, though it is smaller than the screen.
    const Case cases[] = {
        {639, 479, TPlacement::Tile},     {1, 1, TPlacement::Tile},          {640, 479, TPlacement::Center},
        {800, 479, TPlacement::Center},   {639, 480, TPlacement::Center},    {639, 600, TPlacement::Center},
        {640, 480, TPlacement::Stretch},  {1600, 1200, TPlacement::Stretch}, {1024, 700, TPlacement::Center},
        {1280, 768, TPlacement::Center},  {1024, 768, TPlacement::Center},   {300, 768, TPlacement::Center},
        {1025, 769, TPlacement::Stretch}, {6000, 4000, TPlacement::Stretch},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePlacement(TPlacement::Automatic, c.width, c.height, 1024, 768), c.placement)
            << c.width << " x " << c.height;
}

TEST(ChosenPlacement, WinsOverThePictureSize)
{
    // These sizes would give Tile, Center and Stretch under Automatic, so a choice that was
    // ignored would show up.
    for (auto [width, height] : {std::pair{100, 100}, std::pair{1024, 768}, std::pair{4000, 3000}}) {
        for (TPlacement chosen : {TPlacement::Center, TPlacement::Tile, TPlacement::Stretch, TPlacement::Fill,
                                  TPlacement::Fit, TPlacement::Span})
            EXPECT_EQ(ResolvePlacement(chosen, width, height, 1024, 768), chosen);
    }
}

TEST(DesktopStyle, TileIsStyleOneWithTilingAndTheOthersDoNotTile)
{
    EXPECT_EQ(DesktopStyleOf(TPlacement::Center).wallpaperStyle, u"0");
    EXPECT_EQ(DesktopStyleOf(TPlacement::Center).tileWallpaper, u"0");
    EXPECT_EQ(DesktopStyleOf(TPlacement::Tile).wallpaperStyle, u"1");
    EXPECT_EQ(DesktopStyleOf(TPlacement::Tile).tileWallpaper, u"1");
    EXPECT_EQ(DesktopStyleOf(TPlacement::Stretch).wallpaperStyle, u"2");
    EXPECT_EQ(DesktopStyleOf(TPlacement::Stretch).tileWallpaper, u"0");
    // The rendered placements tile one bitmap of the whole desktop's size.
    for (TPlacement rendered : {TPlacement::Fill, TPlacement::Fit, TPlacement::Span}) {
        // Only the style text tells these from Tile, which has "1" in both values.
        EXPECT_EQ(DesktopStyleOf(rendered).wallpaperStyle, u"0");
        EXPECT_EQ(DesktopStyleOf(rendered).tileWallpaper, u"1");
    }
}

TEST(StoredPlacement, OnlyOneToSixNameTheirPlacement)
{
    // Numbers outside the range, such as 7 or -1, fall back to Automatic rather than failing.
    const std::pair<std::int32_t, TPlacement> cases[] = {
        {0, TPlacement::Automatic}, {1, TPlacement::Center}, {3, TPlacement::Stretch},   {4, TPlacement::Fill},
        {5, TPlacement::Fit},       {6, TPlacement::Span},   {7, TPlacement::Automatic}, {-1, TPlacement::Automatic}};
    for (auto [stored, placement] : cases)
        EXPECT_EQ(PlacementOfStored(stored), placement) << stored;
}

TEST(RunEntryText, QuotedProgramPathThenTheSwitches)
{
    // The path holds a space, so without the quotes it would be split into several arguments. The
    // flag only adds /c after /m.
    EXPECT_EQ(RunEntryCommand(u"C:\\Program Files\\Tapistro\\Tapistro.exe", false),
              u"\"C:\\Program Files\\Tapistro\\Tapistro.exe\" /m");
    EXPECT_EQ(RunEntryCommand(u"C:\\Program Files\\Tapistro\\Tapistro.exe", true),
              u"\"C:\\Program Files\\Tapistro\\Tapistro.exe\" /m /c");
    // Characters outside ASCII must reach the command unchanged.
    EXPECT_EQ(RunEntryCommand(u"C:\\\u30C4\u30FC\u30EB\\Tapistro.exe", true),
              u"\"C:\\\u30C4\u30FC\u30EB\\Tapistro.exe\" /m /c");
}

}  // namespace
}  // namespace tapistro
