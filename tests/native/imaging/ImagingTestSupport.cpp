#include "ImagingTestSupport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <jpeglib.h>

namespace tapistro::imaging::test {

std::filesystem::path TestData()
{
    return std::filesystem::u8path(TAPISTRO_TESTDATA);
}
std::filesystem::path Scratch()
{
    return std::filesystem::u8path(TAPISTRO_TEST_TMP);
}
std::filesystem::path DepsSource()
{
    return std::filesystem::u8path(TAPISTRO_DEPS_SRC);
}
std::filesystem::path Fixtures()
{
    return std::filesystem::u8path(TAPISTRO_IMAGING_FIXTURES);
}

std::u16string Wide(const std::filesystem::path& path)
{
    std::u16string text = path.u16string();
#ifdef _WIN32
    for (char16_t& c : text)
        if (c == u'/') c = u'\\';
#endif
    return text;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& bytes, std::size_t kept)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
}

void ExpectRefusedKeepingTheWallpaper(const std::filesystem::path& folder, const std::string& fileName,
                                      const std::vector<TNamedBytes>& cases)
{
    const std::filesystem::path wallpaper = folder / "wallpaper.bmp";
    WriteBytes(wallpaper, {'o', 'l', 'd'});
    for (const TNamedBytes& test : cases) {
        SCOPED_TRACE(test.name);
        const std::filesystem::path picture = folder / fileName;
        WriteBytes(picture, test.bytes);
        EXPECT_EQ(ConvertPictureToBmp(Wide(picture), Wide(wallpaper)).status, TPictureStatus::Damaged);
        TBitmap preview;
        EXPECT_EQ(DecodePreview(Wide(picture), 185, 148, preview), TPictureStatus::Damaged);
    }
    EXPECT_EQ(ReadBytes(wallpaper), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(std::filesystem::exists(folder / "wallpaper.bmp.tmp"));
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(stream.good()) << path.string();
}

std::vector<int> ReadJsonNumbers(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> text = ReadBytes(path);
    std::vector<int> numbers;
    int value = 0;
    bool inNumber = false;
    for (const std::uint8_t c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            inNumber = true;
        } else if (inNumber) {
            numbers.push_back(value);
            value = 0;
            inNumber = false;
        }
    }
    if (inNumber) numbers.push_back(value);
    return numbers;
}

namespace {

// MD5 as RFC 1321 gives it.
class TMd5 {
public:
    void Update(const std::uint8_t* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            block_[filled_++] = data[i];
            if (filled_ == 64) Transform();
        }
        length_ += size;
    }

    std::string Finish()
    {
        const std::uint64_t bits = length_ * 8;
        const std::uint8_t one = 0x80, zero = 0;
        Update(&one, 1);
        while (filled_ != 56)
            Update(&zero, 1);
        for (int i = 0; i < 8; ++i) {
            const auto byte = static_cast<std::uint8_t>(bits >> (8 * i));
            Update(&byte, 1);
        }
        static const char kHex[] = "0123456789abcdef";
        std::string hex;
        for (const std::uint32_t word : state_)
            for (int i = 0; i < 4; ++i) {
                const auto byte = static_cast<std::uint8_t>(word >> (8 * i));
                hex += kHex[byte >> 4];
                hex += kHex[byte & 15];
            }
        return hex;
    }

private:
    static std::uint32_t Rotate(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void Transform()
    {
        static const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        std::uint32_t words[16];
        for (int i = 0; i < 16; ++i)
            words[i] = block_[i * 4] | (block_[i * 4 + 1] << 8) | (block_[i * 4 + 2] << 16) |
                       (std::uint32_t{block_[i * 4 + 3]} << 24);
        std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            const auto constant = static_cast<std::uint32_t>(std::abs(std::sin(i + 1.0)) * 4294967296.0);
            const std::uint32_t next = d;
            d = c;
            c = b;
            b = b + Rotate(a + f + constant + words[g], kShift[i]);
            a = next;
        }
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
        filled_ = 0;
    }

    std::array<std::uint32_t, 4> state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::uint8_t block_[64] = {};
    std::size_t filled_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace

std::string Md5Hex(const std::vector<std::uint8_t>& bytes)
{
    TMd5 md5;
    md5.Update(bytes.data(), bytes.size());
    return md5.Finish();
}

std::vector<std::uint8_t> AsPpm(const TBitmap& bitmap)
{
    const std::string header = "P6\n" + std::to_string(bitmap.width) + " " + std::to_string(bitmap.height) + "\n255\n";
    std::vector<std::uint8_t> ppm(header.begin(), header.end());
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
        ppm.push_back(bitmap.pixels[i + 2]);
        ppm.push_back(bitmap.pixels[i + 1]);
        ppm.push_back(bitmap.pixels[i]);
    }
    return ppm;
}

TBitmap ReadNetpbm(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    // The header: words and numbers up to ENDHDR (PAM) or the third number (PPM), then one
    // whitespace byte before the samples.
    std::size_t at = 0;
    const auto word = [&] {
        while (at < bytes.size() && std::isspace(bytes[at]))
            ++at;
        std::string text;
        while (at < bytes.size() && !std::isspace(bytes[at]))
            text += static_cast<char>(bytes[at++]);
        return text;
    };
    const std::string magic = word();
    std::uint32_t width = 0, height = 0, depth = 3;
    if (magic == "P6") {
        width = static_cast<std::uint32_t>(std::stoul(word()));
        height = static_cast<std::uint32_t>(std::stoul(word()));
        if (word() != "255") return {};
    } else if (magic == "P7") {
        for (std::string key = word(); key != "ENDHDR" && !key.empty(); key = word()) {
            const std::string value = word();
            if (key == "WIDTH") width = static_cast<std::uint32_t>(std::stoul(value));
            if (key == "HEIGHT") height = static_cast<std::uint32_t>(std::stoul(value));
            if (key == "DEPTH") depth = static_cast<std::uint32_t>(std::stoul(value));
            if (key == "MAXVAL" && value != "255") return {};
        }
    } else {
        return {};
    }
    ++at;
    const std::size_t samples = std::size_t{width} * height * depth;
    if ((depth != 3 && depth != 4) || bytes.size() - at < samples) return {};
    TBitmap bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    for (std::size_t pixel = 0; pixel < std::size_t{width} * height; ++pixel, at += depth) {
        bitmap.pixels[pixel * 4] = bytes[at + 2];
        bitmap.pixels[pixel * 4 + 1] = bytes[at + 1];
        bitmap.pixels[pixel * 4 + 2] = bytes[at];
        bitmap.pixels[pixel * 4 + 3] = depth == 4 ? bytes[at + 3] : 255;
    }
    return bitmap;
}

bool SamePixels(const TBitmap& actual, const TBitmap& reference, int tolerance)
{
    if (actual.width != reference.width || actual.height != reference.height ||
        actual.pixels.size() != reference.pixels.size())
        return false;
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
        if (!near(actual.pixels[i + 3], reference.pixels[i + 3])) return false;
        if (reference.pixels[i + 3] == 0) continue;
        for (std::size_t c = 0; c < 3; ++c)
            if (!near(actual.pixels[i + c], reference.pixels[i + c])) return false;
    }
    return true;
}

int LargestDifference(const TBitmap& actual, const TBitmap& reference)
{
    if (actual.width != reference.width || actual.height != reference.height ||
        actual.pixels.size() != reference.pixels.size())
        return -1;
    int largest = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
        const std::size_t channels = reference.pixels[i + 3] == 0 ? 1 : 4;
        for (std::size_t c = 0; c < channels; ++c) {
            const std::size_t at = channels == 1 ? i + 3 : i + c;
            largest = std::max(largest, std::abs(actual.pixels[at] - reference.pixels[at]));
        }
    }
    return largest;
}

TBitmap Flattened(const TBitmap& bitmap)
{
    TBitmap flat = bitmap;
    for (std::size_t i = 0; i < flat.pixels.size(); i += 4) {
        const int alpha = flat.pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            flat.pixels[i + c] =
                static_cast<std::uint8_t>((flat.pixels[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
        flat.pixels[i + 3] = 255;
    }
    return flat;
}

TBitmap DecodeOrFail(const std::filesystem::path& path)
{
    TBitmap bitmap;
    EXPECT_EQ(DecodePicture(Wide(path), bitmap), TPictureStatus::Ok) << path.string();
    return bitmap;
}

namespace {

std::vector<std::uint8_t> ExifBlock(int orientation)
{
    // "Exif\0\0", a little-endian TIFF header and one directory with the orientation.
    return {'E', 'x',  'i',  'f', 0,
            0,   'I',  'I',  42,  0,
            8,   0,    0,    0,   1,
            0,   0x12, 0x01, 3,   0,
            1,   0,    0,    0,   static_cast<std::uint8_t>(orientation),
            0,   0,    0,    0,   0,
            0,   0};
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const TJpegFixture& fixture)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = fixture.width;
    info.image_height = fixture.height;
    info.input_components = fixture.cmyk ? 4 : 3;
    info.in_color_space = fixture.cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (fixture.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (fixture.exifOrientation != 0 || !fixture.app1.empty()) {
        const std::vector<std::uint8_t> exif = fixture.app1.empty() ? ExifBlock(fixture.exifOrientation) : fixture.app1;
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    std::vector<std::uint8_t> row(std::size_t{fixture.width} * info.input_components);
    for (std::uint32_t y = 0; y < fixture.height; ++y) {
        const std::uint8_t* source = &fixture.bgr[std::size_t{y} * fixture.width * 3];
        if (fixture.cmyk) {
            // Inverted CMYK with no black ink: stored values are 255 minus the ink.
            for (std::uint32_t x = 0; x < fixture.width; ++x) {
                row[x * 4 + 0] = source[x * 3 + 2];
                row[x * 4 + 1] = source[x * 3 + 1];
                row[x * 4 + 2] = source[x * 3 + 0];
                row[x * 4 + 3] = 255;
            }
        } else {
            std::memcpy(row.data(), source, row.size());
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

TJpegFixture Quarters(std::uint32_t width, std::uint32_t height)
{
    TJpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.bgr.resize(std::size_t{width} * height * 3);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            std::uint8_t* pixel = &fixture.bgr[(std::size_t{y} * width + x) * 3];
            const TRgb colour =
                !bottom ? (right ? TRgb{0, 255, 0} : TRgb{255, 0, 0}) : (right ? TRgb{255, 255, 255} : TRgb{0, 0, 255});
            pixel[0] = static_cast<std::uint8_t>(colour.blue);
            pixel[1] = static_cast<std::uint8_t>(colour.green);
            pixel[2] = static_cast<std::uint8_t>(colour.red);
        }
    return fixture;
}

TRgb PixelAt(const TBitmap& bitmap, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* pixel = &bitmap.pixels[(std::size_t{y} * bitmap.width + x) * 4];
    return {pixel[2], pixel[1], pixel[0]};
}

bool Near(TRgb actual, TRgb expected, int tolerance)
{
    return std::abs(actual.red - expected.red) <= tolerance && std::abs(actual.green - expected.green) <= tolerance &&
           std::abs(actual.blue - expected.blue) <= tolerance;
}

void ScratchFolderTest::SetUp()
{
    folder_ = Scratch() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

std::filesystem::path ScratchFolderTest::Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path path = folder_ / name;
    WriteBytes(path, bytes);
    return path;
}

}  // namespace tapistro::imaging::test
