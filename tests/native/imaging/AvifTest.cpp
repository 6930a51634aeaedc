// AVIF against libavif's tools: the pictures avifenc made at build time
// (tests/native/imaging/fixtures/make_avif.sh) decode to what avifdec (dav1d, 8 bits) gives,
// every rotation and mirror turns the picture, and damaged or truncated files are refused
// without touching the wallpaper.
//
// Our conversion to RGB is libavif's own arithmetic (floating point, bilinear chroma), so
// where avifdec converts with it the pixels are the same. For 8-bit pictures and 10-bit
// 4:4:4 avifdec hands the conversion to libyuv instead, whose fixed-point coefficients
// (6 bits) round differently: those are compared within 3 per channel, the most seen (a few
// pixels of the 8-bit 4:2:0 photograph; 2 for the others). More is a fault of ours.
#include <algorithm>
#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "ImagingTestSupport.h"
#include "imaging/Decoders.h"
#include "imaging/PictureFile.h"

namespace tapistro::imaging::test {
namespace {

namespace fs = std::filesystem;

fs::path Avif(const std::string& name)
{
    return Fixtures() / "avif" / name;
}

// How far avifdec's pixels may be from ours: 0 where it converts as we do, 3 where libyuv does.
constexpr int kSameArithmetic = 0, kLibyuvRounding = 3;

TEST(Avif, DecodesToWhatAvifdecGivesForEveryDepthAndSubsampling)
{
    const struct {
        const char* name;
        int tolerance;
    } cases[] = {
        {"8bit-420", kLibyuvRounding},  {"10bit-422", kSameArithmetic},   {"12bit-444", kSameArithmetic},
        {"10bit-420", kSameArithmetic}, {"8bit-400", kSameArithmetic},    {"lossless", kSameArithmetic},
        {"alpha", kLibyuvRounding},     {"10bit-alpha", kLibyuvRounding}, {"grid-10bit-420", kSameArithmetic},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const TBitmap reference = DecodeOrFail(Avif(std::string(test.name) + ".png"));
        const TBitmap decoded = DecodeOrFail(Avif(std::string(test.name) + ".avif"));
        const int difference = LargestDifference(decoded, reference);
        EXPECT_GE(difference, 0) << "sizes differ";
        EXPECT_LE(difference, test.tolerance);
    }
}

TEST(Avif, SequenceGivesItsFirstFrame)
{
    const TBitmap decoded = DecodeOrFail(Avif("sequence.avif"));
    EXPECT_TRUE(SamePixels(decoded, DecodeOrFail(Avif("sequence.png")), kLibyuvRounding));
    EXPECT_FALSE(SamePixels(decoded, DecodeOrFail(TestData() / "pngsuite" / "png" / "basn3p08.png"), 8));
}

constexpr TRgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

class AvifFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = Scratch() / (std::string("avif-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }

    fs::path folder_;
};

TEST_F(AvifFileTest, RotationAndMirrorTurnThePictureAndItsSizes)
{
    // The stored picture is 32 x 16: red, green over blue, white. Turns are anticlockwise;
    // the mirror follows the turn (mode 0 exchanges top and bottom, 1 left and right).
    const struct {
        const char* name;
        TRgb topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"turns-0-mirror-none", kRed, kGreen, kBlue, kWhite}, {"turns-1-mirror-none", kGreen, kWhite, kRed, kBlue},
        {"turns-2-mirror-none", kWhite, kBlue, kGreen, kRed}, {"turns-3-mirror-none", kBlue, kRed, kWhite, kGreen},
        {"turns-0-mirror-0", kBlue, kWhite, kRed, kGreen},    {"turns-0-mirror-1", kGreen, kRed, kWhite, kBlue},
        {"turns-1-mirror-0", kRed, kBlue, kGreen, kWhite},    {"turns-1-mirror-1", kWhite, kGreen, kBlue, kRed},
        {"turns-2-mirror-0", kGreen, kRed, kWhite, kBlue},    {"turns-2-mirror-1", kBlue, kWhite, kRed, kGreen},
        {"turns-3-mirror-0", kWhite, kGreen, kBlue, kRed},    {"turns-3-mirror-1", kRed, kBlue, kGreen, kWhite},
        {"10bit-turned", kBlue, kRed, kWhite, kGreen},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path wallpaper = folder_ / "wallpaper.bmp";
        const TConvertResult result =
            ConvertPictureToBmp(Wide(Avif(std::string(test.name) + ".avif")), Wide(wallpaper));
        ASSERT_EQ(result.status, TPictureStatus::Ok);
        const TBitmap shown = DecodeOrFail(wallpaper);
        const bool turned = std::string(test.name).find("turns-1") == 0 ||
                            std::string(test.name).find("turns-3") == 0 || std::string(test.name) == "10bit-turned";
        EXPECT_EQ(shown.width, turned ? 16u : 32u);
        EXPECT_EQ(shown.height, turned ? 32u : 16u);
        const std::uint32_t right = shown.width - 1, bottom = shown.height - 1;
        EXPECT_TRUE(Near(PixelAt(shown, 0, 0), test.topLeft, 4));
        EXPECT_TRUE(Near(PixelAt(shown, right, 0), test.topRight, 4));
        EXPECT_TRUE(Near(PixelAt(shown, 0, bottom), test.bottomLeft, 4));
        EXPECT_TRUE(Near(PixelAt(shown, right, bottom), test.bottomRight, 4));
    }
}

TEST_F(AvifFileTest, WallpaperHoldsAvifdecsPixelsWithTransparencyOnWhite)
{
    const struct {
        const char* name;
        int tolerance;
    } cases[] = {{"10bit-420", kSameArithmetic},
                 {"lossless", kSameArithmetic},
                 {"alpha", kLibyuvRounding},
                 // Stored multiplied by its alpha: divided out, then laid on white.
                 {"premultiplied", kLibyuvRounding}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path wallpaper = folder_ / "wallpaper.bmp";
        ASSERT_EQ(ConvertPictureToBmp(Wide(Avif(std::string(test.name) + ".avif")), Wide(wallpaper)).status,
                  TPictureStatus::Ok);
        EXPECT_TRUE(SamePixels(DecodeOrFail(wallpaper), Flattened(DecodeOrFail(Avif(std::string(test.name) + ".png"))),
                               test.tolerance));
    }
}

TEST_F(AvifFileTest, DamagedAndTruncatedFilesAreRefusedAndLeaveTheWallpaper)
{
    const std::vector<std::uint8_t> photo = ReadBytes(Avif("8bit-420.avif"));
    const std::vector<std::uint8_t> alpha = ReadBytes(Avif("alpha.avif"));
    const std::vector<std::uint8_t> grid = ReadBytes(Avif("grid-10bit-420.avif"));
    std::vector<TNamedBytes> cases = {
        {"cut in half", Prefix(photo, photo.size() / 2)},
        {"without its last byte", Prefix(photo, photo.size() - 1)},
        {"alpha cut short", Prefix(alpha, alpha.size() - 40)},
        {"only the file type box", Prefix(photo, 32)},
        {"grid without its last tile's end", Prefix(grid, grid.size() - 10)},
    };
    // The boxes are whole but the AV1 data starts with bytes that are no AV1 unit header,
    // or the metadata box claims more than the file holds.
    const std::string_view mdat = "mdat";
    const std::size_t data =
        static_cast<std::size_t>(std::search(photo.begin(), photo.end(), mdat.begin(), mdat.end()) - photo.begin()) + 4;
    ASSERT_LT(data + 16, photo.size());
    std::vector<std::uint8_t> badUnits = photo;
    std::fill(badUnits.begin() + static_cast<std::ptrdiff_t>(data),
              badUnits.begin() + static_cast<std::ptrdiff_t>(data) + 16, 0xFF);
    cases.push_back({"AV1 data without unit headers", badUnits});
    std::vector<std::uint8_t> bigMeta = photo;
    bigMeta[32] = 0x7F;  // the size of the "meta" box after the 32-byte "ftyp"
    cases.push_back({"metadata box larger than the file", bigMeta});
    for (std::size_t kept = 0; kept < 400; kept += 7)
        cases.push_back({"first " + std::to_string(kept) + " bytes", Prefix(photo, kept)});

    ExpectRefusedKeepingTheWallpaper(folder_, "damaged.avif", cases);
}

TEST(Avif, PreviewConvertsOnlyTheRowsAndColumnsOfAReducedSize)
{
    const TFilePtr file = OpenPictureFile(Wide(Avif("8bit-420.avif")));
    TDecodeOptions options;
    options.fitWidth = 60;
    options.fitHeight = 40;
    TSizeSink sink;
    ASSERT_EQ(DecodeAvif(file.get(), sink, options), TDecodeResult::Ok);
    // 301 x 203 reduced until its width meets the box; the height is rounded up.
    EXPECT_EQ(sink.width_, 60u);
    EXPECT_EQ(sink.height_, 41u);
    EXPECT_EQ(sink.rows_, 41u);

    // The reduced picture is turned like the picture, and its pixels are the picture's.
    TBitmap preview;
    ASSERT_EQ(DecodePreview(Wide(Avif("turns-3-mirror-none.avif")), 185, 148, preview), TPictureStatus::Ok);
    EXPECT_TRUE(Near(PixelAt(preview, 0, 0), kBlue, 4));
    EXPECT_TRUE(Near(PixelAt(preview, 184, 0), kRed, 4));
    EXPECT_TRUE(Near(PixelAt(preview, 0, 147), kWhite, 4));
    EXPECT_TRUE(Near(PixelAt(preview, 184, 147), kGreen, 4));
    const TBitmap lossless = DecodeOrFail(Avif("lossless.avif"));
    ASSERT_EQ(DecodePreview(Wide(Avif("lossless.avif")), 301, 203, preview), TPictureStatus::Ok);
    EXPECT_TRUE(SamePixels(preview, Flattened(lossless), 0));
}

}  // namespace
}  // namespace tapistro::imaging::test
