// AVIF in the Windows build is read by Tapistro's own reader (dav1d), not by the system's
// codecs, which Wine does not have: an AVIF picture becomes the wallpaper with the pixels
// avifdec gives (made at build time by tests/native/imaging/fixtures/make_avif.sh), whatever
// its name says, and its preview is made.
#include <filesystem>

#include <gtest/gtest.h>

#include "ImagingTestSupport.h"

namespace tapistro::imaging::test {
namespace {

namespace fs = std::filesystem;

TEST(AvifWin, AvifBecomesTheWallpaperWithAvifdecsPixels)
{
    const fs::path folder = Scratch() / "avif-win";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Within 3 of avifdec where it converts with libyuv (8 bits); exact for 10-bit 4:2:0.
    const struct {
        const char* fixture;
        const char* savedAs;
        int tolerance;
    } cases[] = {
        {"10bit-420", "photo.avif", 0},
        {"alpha", "with alpha.avif", 3},
        {"8bit-420", "named as HEIF.heic", 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.savedAs);
        const fs::path avif = Fixtures() / "avif" / (std::string(test.fixture) + ".avif");
        const fs::path picture = folder / test.savedAs;
        WriteBytes(picture, ReadBytes(avif));
        const fs::path wallpaper = folder / "wallpaper.bmp";
        const TConvertResult result = ConvertPictureToBmp(Wide(picture), Wide(wallpaper));
        ASSERT_EQ(result.status, TPictureStatus::Ok);
        const TBitmap reference = Flattened(DecodeOrFail(Fixtures() / "avif" / (std::string(test.fixture) + ".png")));
        EXPECT_EQ(result.width, reference.width);
        EXPECT_TRUE(SamePixels(DecodeOrFail(wallpaper), reference, test.tolerance));
        TBitmap preview;
        EXPECT_EQ(DecodePreview(Wide(picture), 185, 148, preview), TPictureStatus::Ok);
    }
}

}  // namespace
}  // namespace tapistro::imaging::test
