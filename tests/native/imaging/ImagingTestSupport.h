// Helpers of the picture tests: where the test material is, small files written on the
// fly, and comparisons of decoded pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/Picture.h"
#include "imaging/RowSink.h"

namespace tapistro::imaging::test {

// The folders the build gives the tests (testdata, scratch, unpacked source packages).
std::filesystem::path TestData();
std::filesystem::path Scratch();
std::filesystem::path DepsSource();

std::u16string Wide(const std::filesystem::path& path);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Every integer in a JSON array file, in order.
std::vector<int> ReadJsonNumbers(const std::filesystem::path& path);

// Lower-case hex MD5 of the bytes.
std::string Md5Hex(const std::vector<std::uint8_t>& bytes);

// The picture as a binary PPM (P6), as djpeg -ppm writes it.
std::vector<std::uint8_t> AsPpm(const TBitmap& bitmap);

// The folder of the pictures the build makes with the reference tools (tests/native/imaging/fixtures).
std::filesystem::path Fixtures();

// A reference decode written as binary PPM (P6, RGB) or PAM (P7, RGB_ALPHA), as BGRA
// (alpha 255 for PPM); an empty bitmap when the file is not one of them.
TBitmap ReadNetpbm(const std::filesystem::path& path);

// Decodes a file (decoder chosen as the program chooses it) and fails the test if it is not Ok.
TBitmap DecodeOrFail(const std::filesystem::path& path);

// Whether two pictures have the same size and every channel of every pixel is within
// tolerance; the colour of pixels transparent in the reference is not compared.
bool SamePixels(const TBitmap& actual, const TBitmap& reference, int tolerance);
// The largest difference of one channel between two pictures of the same size, compared as
// SamePixels does; -1 when their sizes differ.
int LargestDifference(const TBitmap& actual, const TBitmap& reference);

// The picture as a 24-bit wallpaper shows it: transparency flattened on white, alpha 255.
TBitmap Flattened(const TBitmap& bitmap);

// A JPEG of the given BGR pixels (width * height * 3), quality 100, optionally with an
// EXIF orientation block, or stored as inverted CMYK the way Adobe writes it.
struct TJpegFixture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgr;
    int exifOrientation = 0;         // 0: no EXIF block
    std::vector<std::uint8_t> app1;  // written as the APP1 segment's body instead, when set
    bool cmyk = false;
    bool progressive = false;
};
std::vector<std::uint8_t> EncodeJpeg(const TJpegFixture& fixture);

// A picture of four coloured quarters: red top left, green top right, blue bottom left,
// white bottom right.
TJpegFixture Quarters(std::uint32_t width, std::uint32_t height);

// Bytes of a picture under a name, for tables of damaged cases.
struct TNamedBytes {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
// The first `kept` bytes.
std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& bytes, std::size_t kept);
// Each case, written to `folder` as `fileName`, is refused as damaged both as the wallpaper
// and as the preview, and the wallpaper.bmp that was there stays whole.
void ExpectRefusedKeepingTheWallpaper(const std::filesystem::path& folder, const std::string& fileName,
                                      const std::vector<TNamedBytes>& cases);

// Records the size a decoder announces and counts the rows it hands over.
class TSizeSink : public TRowSink {
public:
    bool Begin(std::uint32_t width, std::uint32_t height) override
    {
        width_ = width;
        height_ = height;
        return true;
    }
    bool PutRow(std::uint32_t, const std::uint8_t*, TRowLayout) override
    {
        ++rows_;
        return true;
    }
    std::uint32_t width_ = 0, height_ = 0, rows_ = 0;
};

struct TRgb {
    int red, green, blue;
};
// The pixel at (x, y) of a BGRA bitmap.
TRgb PixelAt(const TBitmap& bitmap, std::uint32_t x, std::uint32_t y);
// Whether each channel is within tolerance of the expected colour.
bool Near(TRgb actual, TRgb expected, int tolerance);

// A test with a scratch folder of its own, made empty before it runs, and files written there.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes);

    std::filesystem::path folder_;
};

}  // namespace tapistro::imaging::test
