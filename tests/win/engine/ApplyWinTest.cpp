/*
 * Applies real sample pictures through the engine and checks what an apply leaves behind: the
 * wallpaper file, the desktop values of the user, the stored current ID and the state of the
 * timer. A test copies its pictures into the engine's list, applies them by ID, then reads the
 * results back from disk and from the desktop key, not only from the engine. The failure tests
 * first set up a known state, so that an unwanted change would show. IDs come from the rebuilt
 * list, so a picture has to be added before it can be applied.
 */
#include "EngineFixture.h"
#include "engine/model/Collection.h"
#include "engine/desktop/Desktop.h"
#include "engine/settings/SettingsFile.h"
#include "imaging/Picture.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

namespace tapistro::test {
namespace {

class ApplyTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first; the seed then becomes the settings file the test starts
        // from.
        EngineTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
    }

    // Adds the copy of a picture and gives its ID.
    std::int32_t AddPicture(const std::u16string& source, std::u16string_view name)
    {
        // The name is chosen apart from the source, so a test can give a picture a misleading
        // extension or none.
        engine.AddWallpaperFile(CopyPicture(source, u"pics\\" + std::u16string(name)));
        engine.RebuildList();
        // Relies on the rebuilt list ending with the picture just added.
        return engine.Files().back().id;
    }

    std::u16string Desktop(std::u16string_view name) const
    {
        // An absent value becomes a text no test expects, so the comparison fails with a readable
        // message.
        return ReadUserValue(kDesktopKeyPath, name).value_or(u"<missing>");
    }

    // The wallpaper's pixels against the picture's, transparency flattened on white.
    void ExpectWallpaperShows(const std::u16string& picturePath) const { ExpectWallpaperShows(picturePath, engine); }
    // Returns nothing because the ASSERT macros need a void function; a failed one leaves only
    // this helper, and the calling test goes on.
    void ExpectWallpaperShows(const std::u16string& picturePath, const TWallpaperEngine& applied) const
    {
        TBitmap picture, wallpaper;
        ASSERT_EQ(DecodePicture(picturePath, picture), TPictureStatus::Ok);
        ASSERT_EQ(DecodePicture(applied.WallpaperPath(), wallpaper), TPictureStatus::Ok);
        // Equal sizes are required first, since the loop below uses one index for both pixel
        // buffers.
        ASSERT_EQ(wallpaper.width, picture.width);
        ASSERT_EQ(wallpaper.height, picture.height);
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
            const int alpha = picture.pixels[i + 3];
            for (std::size_t c = 0; c < 3; ++c) {
                // Blends with white and rounds to nearest: a channel of 100 at alpha 128 gives
                // (12800 + 32385 + 127) / 255 = 177. Alpha 255 gives the channel itself, alpha 0
                // gives 255.
                const int flat = (picture.pixels[i + c] * alpha + 255 * (255 - alpha) + 127) / 255;
                // Opaque pixels must match exactly; blended ones may be one off, as the rounding
                // may differ.
                ASSERT_NEAR(wallpaper.pixels[i + c], flat, alpha == 255 ? 0 : 1) << "byte " << i + c;
            }
        }
    }
};

TEST_F(ApplyTest, WallpaperIsThePictureDecodedPixelForPixel)
{
    const std::pair<std::u16string, std::u16string_view> pictures[] = {
        {TestPicture("bmpsuite/g/rgb24.bmp"), u"bitmap.BMP"},
        {TestPicture("bmpsuite/g/pal8.bmp"), u"palette.bmp"},
        {TestPicture("pngsuite/png/basn2c08.png"), u"colour.png"},
        {TestPicture("pngsuite/png/basn6a08.png"), u"alpha.png"},
        {JpegTestPicture(), u"photo.JPEG"},
        // The decoder follows the file's signature, whatever its name says.
        {TestPicture("pngsuite/png/basn2c08.png"), u"png.jpg"},
        {TestPicture("pngsuite/png/basn2c08.png"), u"noextension"},
    };
    for (const auto& [source, name] : pictures) {
        const std::int32_t id = AddPicture(source, name);
        ApplyWallpaper(id);
        // Names the picture in failures reported from the helper. Narrowing letter by letter works
        // because the names in the table are all ASCII.
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        ExpectWallpaperShows(source);
        EXPECT_EQ(engine.CurrentID(), id);
        EXPECT_EQ(StoredNumber(u"CurrentID"), id);
        EXPECT_EQ(Desktop(u"Wallpaper"), engine.WallpaperPath());
    }
}

TEST_F(ApplyTest, DesktopValuesFollowThePlacementBox)
{
    // testorig.jpg is 227 x 149: Automatic tiles it.
    const std::int32_t id = AddPicture(JpegTestPicture(), u"photo.jpg");
    struct Case {
        TPlacement placement;
        std::u16string_view style, tile;
    };
    // Stretch stands between Tile and Automatic, so the 1 and 1 expected last cannot be left over
    // from the Tile case.
    const Case cases[] = {{TPlacement::Center, u"0", u"0"},
                          {TPlacement::Tile, u"1", u"1"},
                          {TPlacement::Stretch, u"2", u"0"},
                          {TPlacement::Automatic, u"1", u"1"}};
    for (const Case& c : cases) {
        engine.SetPlacement(c.placement);
        ApplyWallpaper(id);
        EXPECT_EQ(Desktop(u"WallpaperStyle"), c.style) << "placement " << static_cast<int>(c.placement);
        EXPECT_EQ(Desktop(u"TileWallpaper"), c.tile) << "placement " << static_cast<int>(c.placement);
    }
}

TEST_F(ApplyTest, PictureThatCannotBeDecodedChangesNothing)
{
    const std::int32_t good = AddPicture(TestPicture("pngsuite/png/basn2c08.png"), u"good.png");
    engine.SetPlacement(TPlacement::Stretch);
    ApplyWallpaper(good);
    const std::string wallpaperBefore = ReadFileBytes(engine.WallpaperPath());

    const std::int32_t damaged = AddPicture(TestPicture("pngsuite/png/xcrn0g04.png"), u"damaged.png");
    const std::int32_t damagedNamedJpeg = AddPicture(TestPicture("pngsuite/png/xcrn0g04.png"), u"damaged.jpg");
    const std::int32_t text = AddPicture(TestPicture("README.md"), u"notes.txt");
    const std::int32_t textNamedPng = AddPicture(TestPicture("README.md"), u"notes.png");
    // Differs from the placement last applied: had a failed apply written the desktop values, the
    // style would be 0 instead of 2.
    engine.SetPlacement(TPlacement::Center);
    RunTimer();
    // Taken after the adds, the placement and the timer, so any later difference comes from the
    // failed applies.
    const std::string settingsWithAdds = SettingsBytes();
    for (std::int32_t id : {damaged, damagedNamedJpeg, text, textNamedPng}) {
        const int startsBefore = timer.starts;
        ApplyWallpaper(id);
        EXPECT_EQ(ReadFileBytes(engine.WallpaperPath()), wallpaperBefore) << id;
        EXPECT_EQ(Desktop(u"WallpaperStyle"), u"2") << id;
        EXPECT_EQ(engine.CurrentID(), good);
        EXPECT_TRUE(timer.running);
        EXPECT_EQ(timer.starts, startsBefore + 1) << "the countdown starts anew";
    }
    EXPECT_EQ(SettingsBytes(), settingsWithAdds);
    EXPECT_EQ(StoredNumber(u"CurrentID"), good);
}

TEST_F(ApplyTest, MissingPictureDoesNotTouchTheTimer)
{
    const std::u16string picture = CopyPicture(TestPicture("pngsuite/png/basn2c08.png"), u"pics\\gone.png");
    engine.AddWallpaperFile(picture);
    DeleteFileW(ToWide(picture).c_str());
    RunTimer();
    // ID 1 is the deleted file; 2, 0 and -1 belong to no picture.
    for (std::int32_t id : {1, 2, 0, -1}) {
        ApplyWallpaper(id);
        EXPECT_EQ(timer.starts, 0);
        EXPECT_TRUE(timer.running);
    }
    EXPECT_FALSE(HasFile(engine.WallpaperPath()));
    EXPECT_EQ(engine.CurrentID(), 0);
}

TEST_F(ApplyTest, ReadOnlyHiddenWallpaperIsReplaced)
{
    const std::int32_t first = AddPicture(TestPicture("pngsuite/png/basn2c08.png"), u"a.png");
    const std::int32_t second = AddPicture(JpegTestPicture(), u"b.jpg");
    ApplyWallpaper(first);
    // Asserted, because on an ordinary file the second apply would prove nothing.
    ASSERT_TRUE(ApplyFileAttributes(engine.WallpaperPath(), faReadOnly | faHidden | faSysFile));
    ApplyWallpaper(second);
    ExpectWallpaperShows(JpegTestPicture());
    EXPECT_EQ(engine.CurrentID(), second);
}

TEST_F(ApplyTest, TimerComesBackAfterAFailedWrite)
{
    const std::int32_t id = AddPicture(TestPicture("pngsuite/png/basn2c08.png"), u"a.png");
    // A folder takes the wallpaper's own path, so the picture decodes but the write fails.
    MakeFolder(u"data\\wallpaper.bmp");  // nothing can be written there
    RunTimer();
    EXPECT_THROW(ApplyWallpaper(id), EWideError);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(engine.CurrentID(), 0);
    EXPECT_EQ(StoredNumber(u"CurrentID"), 0);

    // With an interval of 0 there is no countdown to bring back, so the same failure must leave
    // the timer off.
    engine.SetMinutes(0);
    EXPECT_THROW(ApplyWallpaper(id), EWideError);
    EXPECT_FALSE(timer.running);
}

TEST_F(ApplyTest, DataFolderWithAnyLettersWorks)
{
    const std::u16string folder = MakeFolder(u"\u0414\u0430\u043D\u043D\u044B\u0435 \u30C7\u30FC\u30BF");
    TFakeListener letteredListener;
    TFakeTimer letteredTimer;
    // A second engine is needed for another data folder; it shares only the clock with the
    // fixture. AddPicture works on the fixture's engine, so the steps are repeated here by hand.
    TWallpaperEngine lettered{letteredListener, letteredTimer, {folder, &clock, u"C:\\Tapistro.exe"}};
    letteredListener.engine = &lettered;
    WriteFileBytes(lettered.SettingsPath(), SettingsSeedBytes());
    lettered.AddWallpaperFile(CopyPicture(TestPicture("pngsuite/png/basn2c08.png"), u"pics\\\u6D77.png"));
    lettered.RebuildList();
    RunRequest(lettered, letteredListener, {TApplyRequest::Kind::Apply, 1});
    EXPECT_EQ(Desktop(u"Wallpaper"), folder + u"\\wallpaper.bmp");
    ExpectWallpaperShows(TestPicture("pngsuite/png/basn2c08.png"), lettered);
    // Read through this engine's own settings, where the first picture added to the seed has ID 1.
    EXPECT_EQ(ReadNumber(*lettered.Settings().Read(), setting::CurrentID), 1);
}

}  // namespace
}  // namespace tapistro::test
