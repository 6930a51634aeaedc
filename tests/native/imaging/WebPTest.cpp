// WebP against libwebp's own tools: the pictures cwebp, img2webp and webpmux made at build
// time (tests/native/imaging/fixtures/make_webp.sh) decode to what dwebp gives, the test
// picture of libwebp's source package to its reference, and damaged or truncated files are
// refused without touching the wallpaper.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "ImagingTestSupport.h"
#include "imaging/Decoders.h"
#include "imaging/PictureFile.h"

namespace tapistro::imaging::test {
namespace {

namespace fs = std::filesystem;

fs::path WebP(const std::string& name)
{
    return Fixtures() / "webp" / name;
}

TEST(WebP, DecodesToWhatDwebpGives)
{
    for (const char* name : {"lossy", "lossless", "lossy-alpha", "lossless-alpha", "small-lossy", "quarters"}) {
        SCOPED_TRACE(name);
        const TBitmap reference = ReadNetpbm(WebP(std::string(name) + ".pam"));
        ASSERT_GT(reference.width, 0u);
        const TBitmap decoded = DecodeOrFail(WebP(std::string(name) + ".webp"));
        // The same libwebp on both sides: exactly the same pixels, alpha included.
        EXPECT_EQ(decoded.width, reference.width);
        EXPECT_EQ(decoded.height, reference.height);
        EXPECT_TRUE(decoded.pixels == reference.pixels);
    }
}

TEST(WebP, LibwebpTestPictureMatchesItsReference)
{
    const fs::path examples = DepsSource() / "libwebp" / "examples";
    ASSERT_TRUE(fs::exists(examples / "test.webp")) << examples.string() << " is missing: scripts/deps.sh unpacks it";
    const TBitmap decoded = DecodeOrFail(examples / "test.webp");
    // The reference is older than the package's upsampler, whose rounding moved by one.
    EXPECT_TRUE(SamePixels(decoded, ReadNetpbm(examples / "test_ref.ppm"), 1));
}

TEST(WebP, AnimationGivesItsFirstFrame)
{
    const TBitmap decoded = DecodeOrFail(WebP("animated.webp"));
    EXPECT_TRUE(SamePixels(decoded, ReadNetpbm(WebP("animated-first.pam")), 0));
    // The second frame is another picture: the first frame is not just any frame.
    EXPECT_FALSE(SamePixels(decoded, Flattened(DecodeOrFail(TestData() / "pngsuite" / "png" / "basn2c08.png")), 8));
}

constexpr TRgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// The picture with orientation 6 in its EXIF chunk, set to another orientation.
std::vector<std::uint8_t> WithOrientation(int orientation)
{
    std::vector<std::uint8_t> bytes = ReadBytes(WebP("turned-6.webp"));
    const std::string_view exif = "EXIF";
    const auto chunk = std::search(bytes.begin(), bytes.end(), exif.begin(), exif.end());
    EXPECT_NE(chunk, bytes.end());
    // The chunk's header (8 bytes), then the TIFF header (8) and the entry count (2): the
    // orientation entry's value is 8 bytes into the entry.
    std::uint8_t& value = *(chunk + 8 + 8 + 2 + 8);
    EXPECT_EQ(value, 6);
    value = static_cast<std::uint8_t>(orientation);
    return bytes;
}

class WebPFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = Scratch() / (std::string("webp-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }

    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        WriteBytes(folder_ / name, bytes);
        return folder_ / name;
    }

    fs::path folder_;
};

TEST_F(WebPFileTest, ExifOrientationTurnsThePictureAndItsSizes)
{
    // The stored picture is 32 x 16: red, green over blue, white.
    const struct {
        int orientation;
        TRgb topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {1, kRed, kGreen, kBlue, kWhite}, {2, kGreen, kRed, kWhite, kBlue}, {3, kWhite, kBlue, kGreen, kRed},
        {4, kBlue, kWhite, kRed, kGreen}, {5, kRed, kBlue, kGreen, kWhite}, {6, kBlue, kRed, kWhite, kGreen},
        {7, kWhite, kGreen, kBlue, kRed}, {8, kGreen, kWhite, kRed, kBlue},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.orientation);
        const fs::path picture = Write("turned.webp", WithOrientation(test.orientation));
        const fs::path wallpaper = folder_ / "wallpaper.bmp";
        const TConvertResult result = ConvertPictureToBmp(Wide(picture), Wide(wallpaper));
        ASSERT_EQ(result.status, TPictureStatus::Ok);
        const bool turned = test.orientation >= 5;
        EXPECT_EQ(result.width, turned ? 16u : 32u);
        EXPECT_EQ(result.height, turned ? 32u : 16u);
        const TBitmap shown = DecodeOrFail(wallpaper);
        const std::uint32_t right = shown.width - 1, bottom = shown.height - 1;
        EXPECT_TRUE(Near(PixelAt(shown, 0, 0), test.topLeft, 0));
        EXPECT_TRUE(Near(PixelAt(shown, right, 0), test.topRight, 0));
        EXPECT_TRUE(Near(PixelAt(shown, 0, bottom), test.bottomLeft, 0));
        EXPECT_TRUE(Near(PixelAt(shown, right, bottom), test.bottomRight, 0));
    }
}

TEST_F(WebPFileTest, WallpaperHoldsDwebpsPixelsWithTransparencyOnWhite)
{
    for (const char* name : {"lossy", "lossless-alpha", "lossy-alpha"}) {
        SCOPED_TRACE(name);
        const fs::path wallpaper = folder_ / "wallpaper.bmp";
        ASSERT_EQ(ConvertPictureToBmp(Wide(WebP(std::string(name) + ".webp")), Wide(wallpaper)).status,
                  TPictureStatus::Ok);
        EXPECT_TRUE(SamePixels(DecodeOrFail(wallpaper), Flattened(ReadNetpbm(WebP(std::string(name) + ".pam"))), 0));
    }
}

void PutLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The first bytes of a file, with its RIFF size and (for a simple file) its one chunk's
// size set to match, so the container looks whole and only the picture's data is cut.
std::vector<std::uint8_t> CutInside(const std::vector<std::uint8_t>& whole, std::size_t kept)
{
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept));
    PutLittleEndian32(cut, 4, static_cast<std::uint32_t>(kept - 8));
    PutLittleEndian32(cut, 16, static_cast<std::uint32_t>(kept - 20));
    return cut;
}

// A VP8X header declaring a canvas of the given size, followed by a small lossless picture.
std::vector<std::uint8_t> WithCanvas(std::uint32_t width, std::uint32_t height)
{
    const std::vector<std::uint8_t> simple = ReadBytes(WebP("quarters.webp"));
    std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'E', 'B', 'P',
                                       'V', 'P', '8', 'X', 10, 0, 0, 0, 0,   0,   0,   0};
    for (const std::uint32_t side : {width - 1, height - 1})
        for (int i = 0; i < 3; ++i)
            bytes.push_back(static_cast<std::uint8_t>(side >> (8 * i)));
    bytes.insert(bytes.end(), simple.begin() + 12, simple.end());
    PutLittleEndian32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    return bytes;
}

TEST_F(WebPFileTest, DamagedAndTruncatedFilesAreRefusedAndLeaveTheWallpaper)
{
    const std::vector<std::uint8_t> lossy = ReadBytes(WebP("lossy.webp"));
    const std::vector<std::uint8_t> lossless = ReadBytes(WebP("lossless.webp"));
    const std::vector<std::uint8_t> small = ReadBytes(WebP("quarters.webp"));
    std::vector<TNamedBytes> cases = {
        {"lossy cut in half", Prefix(lossy, lossy.size() / 2)},
        {"lossy without its last byte", Prefix(lossy, lossy.size() - 1)},
        {"lossy cut inside its data", CutInside(lossy, lossy.size() / 2)},
        {"lossy cut after its frame header", CutInside(lossy, 40)},
        {"lossless cut inside its data", CutInside(lossless, lossless.size() / 3)},
        {"canvas of 400 megapixels", WithCanvas(20000, 20000)},
        {"canvas other than the picture", WithCanvas(64, 16)},
        {"chunk past the RIFF data",
         [&] {
             std::vector<std::uint8_t> bytes = small;
             PutLittleEndian32(bytes, 16, 1000);
             return bytes;
         }()},
        {"no picture chunk", {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'E', 'B', 'P', 'J', 'U', 'N', 'K', 0, 0, 0, 0}},
    };
    for (std::size_t kept = 0; kept < small.size(); ++kept)
        cases.push_back({"first " + std::to_string(kept) + " bytes", Prefix(small, kept)});
    ExpectRefusedKeepingTheWallpaper(folder_, "damaged.webp", cases);
}

TEST(WebP, PreviewDecodeIsScaledDownToCoverTheBox)
{
    const TFilePtr file = OpenPictureFile(Wide(WebP("lossy.webp")));
    TDecodeOptions options;
    options.fitWidth = 60;
    options.fitHeight = 40;
    TSizeSink sink;
    ASSERT_EQ(DecodeWebP(file.get(), sink, options), TDecodeResult::Ok);
    // 301 x 203 reduced until its width meets the box; the height is rounded up.
    EXPECT_EQ(sink.width_, 60u);
    EXPECT_EQ(sink.height_, 41u);
    EXPECT_EQ(sink.rows_, 41u);

    TBitmap preview;
    ASSERT_EQ(DecodePreview(Wide(WebP("turned-6.webp")), 185, 148, preview), TPictureStatus::Ok);
    EXPECT_TRUE(Near(PixelAt(preview, 0, 0), kBlue, 0));
    EXPECT_TRUE(Near(PixelAt(preview, 184, 147), kGreen, 0));
}

}  // namespace
}  // namespace tapistro::imaging::test
