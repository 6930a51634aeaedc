// The picture pipeline as the program uses it: choosing the decoder, converting a picture
// to wallpaper.bmp (orientation, sizes, replacement of the old file), refusing bad files,
// and the preview.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>
#include <zlib.h>

#include "ImagingTestSupport.h"
#include "storage/PathParts.h"
#include "storage/StorageErrors.h"

namespace tapistro::imaging::test {
namespace {

namespace fs = std::filesystem;

using PipelineTest = ScratchFolderTest;

TEST(TPictureFormat, ComesFromTheExtensionWithoutRegardToCaseOnAToZOnly)
{
    const struct {
        const char16_t* path;
        TPictureFormat format;
    } cases[] = {
        {u"C:\\Pictures\\a.bmp", TPictureFormat::Bmp},
        {u"C:\\Pictures\\a.JPG", TPictureFormat::Jpeg},
        {u"C:\\Pictures\\a.Jpeg", TPictureFormat::Jpeg},
        {u"C:\\Pictures\\a.gif", TPictureFormat::Gif},
        {u"C:\\Pictures\\a.PNG", TPictureFormat::Png},
        {u"C:\\Pictures\\a.WebP", TPictureFormat::WebP},
        {u"C:\\Pictures\\a.avif", TPictureFormat::Avif},
        {u"C:\\Pictures\\a.HEIC", TPictureFormat::SystemCodec},
        {u"C:\\Pictures\\a.heif", TPictureFormat::SystemCodec},
        {u"C:\\Pictures\\a.jxl", TPictureFormat::SystemCodec},
        {u"C:\\Pictures\\a.TIF", TPictureFormat::SystemCodec},
        {u"C:\\Pictures\\a.tiff", TPictureFormat::SystemCodec},
        {u"C:\\Pictures\\a.jxr", TPictureFormat::SystemCodec},
        {u"C:\\Pictures\\a.WDP", TPictureFormat::SystemCodec},
        {u"C:\\Pictures\\a.jpe", TPictureFormat::None},
        {u"C:\\Pictures\\a.png.txt", TPictureFormat::None},
        {u"C:\\Pictures\\png", TPictureFormat::None},
        {u"C:\\Pictures.png\\photo", TPictureFormat::None},
        {u"C:\\Pictures\\a.ico", TPictureFormat::None},
        {u"C:\\Pictures\\a.bmp ", TPictureFormat::None},
        {u"C:\\Pictures\\a.", TPictureFormat::None},
        {u"C:\\Pictures\\a.webpx", TPictureFormat::None},
        // Only A to Z fold: a dotless capital I (U+0130) or a long s (U+017F) is no letter of ours.
        {u"C:\\Pictures\\a.T\u0130F", TPictureFormat::None},
        {u"C:\\Pictures\\a.jpeg\u017F", TPictureFormat::None},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(PictureFormatOfPath(test.path), test.format);
        EXPECT_EQ(IsPictureExtension(ExtensionOf(test.path)), test.format != TPictureFormat::None);
    }
}

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// An ISO media file's first box, "ftyp", with its major and compatible brands.
std::vector<std::uint8_t> FileTypeBox(std::string_view major, std::string_view compatible)
{
    const std::size_t size = 16 + compatible.size();
    std::vector<std::uint8_t> box = {0, 0, 0, static_cast<std::uint8_t>(size), 'f', 't', 'y', 'p'};
    box.insert(box.end(), major.begin(), major.end());
    box.insert(box.end(), {0, 0, 0, 0});
    box.insert(box.end(), compatible.begin(), compatible.end());
    return box;
}

TEST(TPictureFormat, SignatureNamesTheDecoderBeforeTheExtension)
{
    using namespace std::string_view_literals;
    const struct {
        const char* name;
        std::vector<std::uint8_t> head;
        TPictureFormat format;
    } cases[] = {
        {"JPEG", Bytes("\xFF\xD8\xFF\xE0"sv), TPictureFormat::Jpeg},
        {"PNG", Bytes("\x89PNG\r\n\x1A\n"sv), TPictureFormat::Png},
        {"GIF", Bytes("GIF89a"sv), TPictureFormat::Gif},
        {"BMP", Bytes("BM6\0"sv), TPictureFormat::Bmp},
        {"WebP", Bytes("RIFF\x24\0\0\0WEBPVP8 "sv), TPictureFormat::WebP},
        {"RIFF of a sound", Bytes("RIFF\x24\0\0\0WAVEfmt "sv), TPictureFormat::None},
        {"RIFF cut before its kind", Bytes("RIFF\x24\0\0\0WEB"sv), TPictureFormat::None},
        {"AVIF", FileTypeBox("avif", "mif1miafMA1B"), TPictureFormat::Avif},
        {"AVIF among HEIF brands", FileTypeBox("mif1", "mif1avifmiaf"), TPictureFormat::Avif},
        {"AVIF sequence", FileTypeBox("avis", "msf1"), TPictureFormat::Avif},
        {"HEIC", FileTypeBox("heic", "mif1heic"), TPictureFormat::SystemCodec},
        {"MP4 video", FileTypeBox("isom", "isomiso2mp41"), TPictureFormat::None},
        {"TIFF little-endian", Bytes("II*\0\x08\0\0\0"sv), TPictureFormat::SystemCodec},
        {"TIFF big-endian", Bytes("MM\0*\0\0\0\x08"sv), TPictureFormat::SystemCodec},
        {"JPEG XR", Bytes("II\xBC\x01"sv), TPictureFormat::SystemCodec},
        {"JPEG XL", Bytes("\xFF\x0A\xFA"sv), TPictureFormat::SystemCodec},
        {"JPEG XL box", Bytes("\0\0\0\x0CJXL \r\n\x87\n"sv), TPictureFormat::SystemCodec},
        {"icon", Bytes("\0\0\x01\0\x01\0"sv), TPictureFormat::SystemCodec},
        {"DDS", Bytes("DDS \x7C\0\0\0"sv), TPictureFormat::SystemCodec},
        {"text", Bytes("Hello, world"sv), TPictureFormat::None},
        {"empty", {}, TPictureFormat::None},
        {"one byte of JPEG", {0xFF}, TPictureFormat::None},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PictureFormatOfSignature(test.head), test.format) << test.name;

    // A recognised signature wins over the extension; an unknown one leaves the choice to it.
    EXPECT_EQ(ChoosePictureFormat(Bytes("\x89PNG\r\n\x1A\n"sv), u"photo.jpg"), TPictureFormat::Png);
    EXPECT_EQ(ChoosePictureFormat(Bytes("\x89PNG\r\n\x1A\n"sv), u"photo"), TPictureFormat::Png);
    EXPECT_EQ(ChoosePictureFormat(Bytes("Hello"sv), u"photo.JPG"), TPictureFormat::Jpeg);
    EXPECT_EQ(ChoosePictureFormat(Bytes("Hello"sv), u"notes.txt"), TPictureFormat::None);
}

// TCorners of the shown picture: top left, top right, bottom left, bottom right.
struct TCorners {
    TRgb topLeft, topRight, bottomLeft, bottomRight;
};

constexpr TRgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

TEST_F(PipelineTest, ExifOrientationTurnsThePictureAndItsSizes)
{
    // The stored picture is 32 x 16: red, green over blue, white.
    const struct {
        int orientation;
        TCorners shown;
    } cases[] = {
        {1, {kRed, kGreen, kBlue, kWhite}}, {2, {kGreen, kRed, kWhite, kBlue}}, {3, {kWhite, kBlue, kGreen, kRed}},
        {4, {kBlue, kWhite, kRed, kGreen}}, {5, {kRed, kBlue, kGreen, kWhite}}, {6, {kBlue, kRed, kWhite, kGreen}},
        {7, {kWhite, kGreen, kBlue, kRed}}, {8, {kGreen, kWhite, kRed, kBlue}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.orientation);
        TJpegFixture fixture = Quarters(32, 16);
        fixture.exifOrientation = test.orientation;
        const fs::path picture = Write("turned.jpg", EncodeJpeg(fixture));
        const fs::path wallpaper = folder_ / "wallpaper.bmp";
        const TConvertResult result = ConvertPictureToBmp(Wide(picture), Wide(wallpaper));
        ASSERT_EQ(result.status, TPictureStatus::Ok);
        const bool turned = test.orientation >= 5;
        EXPECT_EQ(result.width, turned ? 16u : 32u);
        EXPECT_EQ(result.height, turned ? 32u : 16u);
        const TBitmap written = DecodeOrFail(wallpaper);
        ASSERT_EQ(written.width, result.width);
        ASSERT_EQ(written.height, result.height);
        const std::uint32_t right = written.width - 1, bottom = written.height - 1;
        EXPECT_TRUE(Near(PixelAt(written, 0, 0), test.shown.topLeft, 8));
        EXPECT_TRUE(Near(PixelAt(written, right, 0), test.shown.topRight, 8));
        EXPECT_TRUE(Near(PixelAt(written, 0, bottom), test.shown.bottomLeft, 8));
        EXPECT_TRUE(Near(PixelAt(written, right, bottom), test.shown.bottomRight, 8));
    }
}

TEST_F(PipelineTest, CmykJpegIsConvertedToItsColours)
{
    TJpegFixture fixture = Quarters(16, 16);
    fixture.cmyk = true;
    const TBitmap decoded = DecodeOrFail(Write("cmyk.jpg", EncodeJpeg(fixture)));
    EXPECT_TRUE(Near(PixelAt(decoded, 0, 0), kRed, 8));
    EXPECT_TRUE(Near(PixelAt(decoded, 15, 0), kGreen, 8));
    EXPECT_TRUE(Near(PixelAt(decoded, 0, 15), kBlue, 8));
}

std::vector<std::uint8_t> PngChunk(const char* type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> chunk;
    chunk.reserve(12 + data.size());
    const auto put32 = [&chunk](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    put32(static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    put32(static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4))));
    return chunk;
}

// A PNG that declares a size but carries only a few bytes of image data.
std::vector<std::uint8_t> PngDeclaring(std::uint32_t width, std::uint32_t height, bool interlaced)
{
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(value >> shift));
    header.insert(header.end(), {8, 2, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    std::vector<std::uint8_t> zeros(64, 0), compressed(128);
    uLongf compressedSize = static_cast<uLongf>(compressed.size());
    compress(compressed.data(), &compressedSize, zeros.data(), static_cast<uLong>(zeros.size()));
    compressed.resize(compressedSize);
    for (const auto& chunk : {PngChunk("IHDR", header), PngChunk("IDAT", compressed), PngChunk("IEND", {})})
        png.insert(png.end(), chunk.begin(), chunk.end());
    return png;
}

// A progressive JPEG whose last scan is repeated: each repeat is one more scan to decode.
std::vector<std::uint8_t> JpegWithRepeatedScan(int repeats)
{
    TJpegFixture fixture = Quarters(64, 64);
    fixture.progressive = true;
    std::vector<std::uint8_t> jpeg = EncodeJpeg(fixture);
    std::size_t lastScan = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) lastScan = i;
    const std::vector<std::uint8_t> scan(jpeg.begin() + static_cast<std::ptrdiff_t>(lastScan), jpeg.end() - 2);
    for (int i = 0; i < repeats; ++i)
        jpeg.insert(jpeg.end() - 2, scan.begin(), scan.end());
    return jpeg;
}

TEST_F(PipelineTest, BadPicturesAreRefusedAsDamaged)
{
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(Quarters(64, 64));
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"cut-in-half.jpg", {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)}},
        {"no-end-marker.jpg", {jpeg.begin(), jpeg.end() - 2}},
        {"too-many-scans.jpg", JpegWithRepeatedScan(600)},
        {"cut-jpeg-named.png", {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)}},
        {"empty.png", {}},
        {"huge-in-70-bytes.png", PngDeclaring(100000, 100000, false)},
        {"big-interlaced-without-data.png", PngDeclaring(16000, 16000, true)},
        {"wide-without-data.png", PngDeclaring(60000, 4000, false)},
        {"text.gif", {'G', 'I', 'F', '8', '9', 'a'}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path picture = Write(test.name, test.bytes);
        EXPECT_EQ(ConvertPictureToBmp(Wide(picture), Wide(folder_ / "wallpaper.bmp")).status, TPictureStatus::Damaged);
        TBitmap preview;
        EXPECT_EQ(DecodePreview(Wide(picture), 185, 148, preview), TPictureStatus::Damaged);
    }
    EXPECT_FALSE(fs::exists(folder_ / "wallpaper.bmp"));
    EXPECT_FALSE(fs::exists(folder_ / "wallpaper.bmp.tmp"));
    // The same file with fewer repeated scans is a good picture: the cap is what refuses.
    DecodeOrFail(Write("some-scans.jpg", JpegWithRepeatedScan(100)));
}

// Where each chunk of a PNG begins, after the signature.
std::vector<std::size_t> PngChunkStarts(const std::vector<std::uint8_t>& png)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        starts.push_back(at);
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | png[at + 3];
        at += 12 + length;
    }
    return starts;
}

std::string ChunkType(const std::vector<std::uint8_t>& png, std::size_t start)
{
    return std::string(png.begin() + static_cast<std::ptrdiff_t>(start + 4),
                       png.begin() + static_cast<std::ptrdiff_t>(start + 8));
}

// Browsers and viewers show a PNG whose pixels all decoded whatever follows its image data;
// a cut in the image data itself still refuses it.
TEST_F(PipelineTest, PngTailAfterTheImageDataDoesNotMatter)
{
    for (const char* name : {"basn2c08.png", "basi2c08.png"}) {  // plain and interlaced
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> png = ReadBytes(TestData() / "pngsuite" / "png" / name);
        const std::vector<std::size_t> starts = PngChunkStarts(png);
        std::size_t afterData = 0, lastDataStart = 0;
        for (std::size_t start : starts) {
            if (ChunkType(png, start) == "IDAT") {
                lastDataStart = start;
                afterData = starts.back() > start ? *std::upper_bound(starts.begin(), starts.end(), start) : png.size();
            }
        }
        ASSERT_GT(afterData, 0u);
        std::vector<std::uint8_t> badTail(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(afterData));
        const std::uint8_t text[] = {0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 0xDE, 0xAD, 0xBE, 0xEF};
        badTail.insert(badTail.end(), std::begin(text), std::end(text));  // wrong CRC, then no end chunk
        const std::vector<std::uint8_t> noEnd(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(afterData));
        const TBitmap whole = DecodeOrFail(TestData() / "pngsuite" / "png" / name);
        for (const auto& [variant, bytes] : {std::pair{"bad-tail.png", badTail}, std::pair{"no-end.png", noEnd}}) {
            SCOPED_TRACE(variant);
            EXPECT_EQ(AsPpm(DecodeOrFail(Write(variant, bytes))), AsPpm(whole));
        }
        const std::vector<std::uint8_t> cutData(png.begin(),
                                                png.begin() + static_cast<std::ptrdiff_t>(lastDataStart + 8 + 20));
        EXPECT_EQ(ConvertPictureToBmp(Wide(Write("cut-data.png", cutData)), Wide(folder_ / "wallpaper.bmp")).status,
                  TPictureStatus::Damaged);
    }
}

TEST_F(PipelineTest, MisnamedPictureIsDecodedByItsSignature)
{
    const fs::path png = TestData() / "pngsuite" / "png" / "basn2c08.png";
    const TBitmap expected = DecodeOrFail(png);
    for (const char* name : {"png-named.jpg", "png-named.gif", "png-without-extension"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DecodeOrFail(Write(name, ReadBytes(png))).pixels, expected.pixels);
    }
    const TBitmap jpeg = DecodeOrFail(Write("jpeg-named.bmp", EncodeJpeg(Quarters(32, 16))));
    EXPECT_TRUE(Near(PixelAt(jpeg, 0, 0), kRed, 8));
    // Text with no picture's signature and no picture's extension has no decoder.
    TBitmap none;
    EXPECT_EQ(DecodePicture(Wide(Write("notes.txt", {'H', 'i'})), none), TPictureStatus::NoDecoder);
}

// A GIF with a 4 x 3 screen (background colour 1 of a 2-colour map) and one 3 x 3 frame
// at (2, 1), which reaches past the screen on the right and at the bottom and uses colour
// index 3, past the map. Its LZW data clears the table before every code, so each code is
// 3 bits.
std::vector<std::uint8_t> GifWithFramePastTheScreen()
{
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 4, 0,   3, 0, 0x80,
                                     1,   0,   255, 0,   0,   0,   0, 255,  // red, blue
                                     ',', 2,   0,   1,   0,   3,   0, 3,   0, 0, 2};
    const int pixels[9] = {0, 3, 0, 1, 1, 1, 0, 0, 0};
    std::vector<int> codes;
    for (const int pixel : pixels)
        codes.insert(codes.end(), {4, pixel});
    codes.push_back(5);
    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int count = 0;
    for (const int code : codes) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += 3;
        while (count >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) data.push_back(static_cast<std::uint8_t>(bits));
    gif.push_back(static_cast<std::uint8_t>(data.size()));
    gif.insert(gif.end(), data.begin(), data.end());
    gif.insert(gif.end(), {0, ';'});
    return gif;
}

TEST_F(PipelineTest, GifFrameIsClippedToTheScreenOnTheBackground)
{
    const TBitmap screen = DecodeOrFail(Write("past.gif", GifWithFramePastTheScreen()));
    ASSERT_EQ(screen.width, 4u);
    ASSERT_EQ(screen.height, 3u);
    const TRgb black{0, 0, 0};
    const TRgb expected[3][4] = {
        {kBlue, kBlue, kBlue, kBlue}, {kBlue, kBlue, kRed, black}, {kBlue, kBlue, kBlue, kBlue}};
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_TRUE(Near(PixelAt(screen, x, y), expected[y][x], 0)) << x << "," << y;
}

TBitmap Pattern(std::uint32_t width, std::uint32_t height)
{
    TBitmap bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
        bitmap.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 37 + width);
    return bitmap;
}

TEST_F(PipelineTest, WrittenBmpReadsBackEqualForEveryRowPadding)
{
    for (std::uint32_t width = 1; width <= 5; ++width)
        for (std::uint32_t height = 1; height <= 3; ++height) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const TBitmap original = Pattern(width, height);
            const fs::path path = folder_ / "written.bmp";
            WriteBmpFile(original, Wide(path));
            const std::vector<std::uint8_t> bytes = ReadBytes(path);
            const std::size_t stride = (width * 3 + 3) / 4 * 4;
            ASSERT_EQ(bytes.size(), 54 + stride * height);
            EXPECT_EQ(bytes[22] | bytes[23] << 8 | bytes[24] << 16 | bytes[25] << 24, static_cast<int>(height));
            EXPECT_EQ(bytes[28], 24);
            EXPECT_EQ(DecodeOrFail(path).pixels, original.pixels);
        }
}

TEST_F(PipelineTest, TransparencyIsFlattenedOntoWhite)
{
    TBitmap bitmap{2, 1, {10, 20, 30, 0, 0, 0, 200, 128}};
    const fs::path path = folder_ / "flat.bmp";
    WriteBmpFile(bitmap, Wide(path));
    const TBitmap written = DecodeOrFail(path);
    EXPECT_TRUE(Near(PixelAt(written, 0, 0), kWhite, 0));
    EXPECT_TRUE(Near(PixelAt(written, 1, 0), TRgb{227, 127, 127}, 1));
}

TEST_F(PipelineTest, ConversionReplacesAReadOnlyWallpaperAndAFailureKeepsIt)
{
    const fs::path wallpaper = folder_ / "wallpaper.bmp";
    WriteBmpFile(Pattern(3, 3), Wide(wallpaper));
    const std::vector<std::uint8_t> old = ReadBytes(wallpaper);
    fs::permissions(wallpaper, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    const fs::path damaged = Write("damaged.png", PngDeclaring(100000, 100000, false));
    EXPECT_EQ(ConvertPictureToBmp(Wide(damaged), Wide(wallpaper)).status, TPictureStatus::Damaged);
    const fs::path unknown = Write("picture.tga", {0, 0, 2, 0, 0, 0, 0, 0});
    EXPECT_EQ(ConvertPictureToBmp(Wide(unknown), Wide(wallpaper)).status, TPictureStatus::NoDecoder);
    EXPECT_THROW(ConvertPictureToBmp(Wide(folder_ / "missing.png"), Wide(wallpaper)), EFOpenError);
    EXPECT_EQ(ReadBytes(wallpaper), old);

    const fs::path picture = Write("picture.JPG", EncodeJpeg(Quarters(40, 30)));
    const TConvertResult result = ConvertPictureToBmp(Wide(picture), Wide(wallpaper));
    EXPECT_EQ(result.status, TPictureStatus::Ok);
    EXPECT_EQ(result.width, 40u);
    EXPECT_EQ(result.height, 30u);
    EXPECT_EQ(DecodeOrFail(wallpaper).width, 40u);
    EXPECT_FALSE(fs::exists(folder_ / "wallpaper.bmp.tmp"));
}

TEST_F(PipelineTest, UnwritableTargetIsAnErrorNamingIt)
{
    const fs::path picture = Write("picture.jpg", EncodeJpeg(Quarters(8, 8)));
    const fs::path target = folder_ / "no-such-folder" / "wallpaper.bmp";
    try {
        ConvertPictureToBmp(Wide(picture), Wide(target));
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_NE(error.Message().find(Wide(target)), std::u16string::npos);
    }
}

TEST_F(PipelineTest, PreviewFillsTheBoxWithTheWholePicture)
{
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"big.jpg", EncodeJpeg(Quarters(1600, 1200))},
        {"small.jpg", EncodeJpeg(Quarters(64, 48))},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TBitmap preview;
        ASSERT_EQ(DecodePreview(Wide(Write(test.name, test.bytes)), 185, 148, preview), TPictureStatus::Ok);
        ASSERT_EQ(preview.width, 185u);
        ASSERT_EQ(preview.height, 148u);
        EXPECT_TRUE(Near(PixelAt(preview, 0, 0), kRed, 12));
        EXPECT_TRUE(Near(PixelAt(preview, 184, 0), kGreen, 12));
        EXPECT_TRUE(Near(PixelAt(preview, 0, 147), kBlue, 12));
        EXPECT_TRUE(Near(PixelAt(preview, 184, 147), kWhite, 12));
    }
}

TEST_F(PipelineTest, PreviewAveragesAndFlattensTransparency)
{
    // 2 x 1: an opaque black pixel and a transparent one, reduced to a single pixel.
    const fs::path path = folder_ / "half.bmp";
    TBitmap bitmap{2, 1, {0, 0, 0, 255, 0, 0, 0, 0}};
    WriteBmpFile(bitmap, Wide(path));  // written flattened: black and white
    TBitmap preview;
    ASSERT_EQ(DecodePreview(Wide(path), 1, 1, preview), TPictureStatus::Ok);
    EXPECT_TRUE(Near(PixelAt(preview, 0, 0), TRgb{128, 128, 128}, 1));
    const fs::path transparent = TestData() / "pngsuite" / "png" / "tbwn0g16.png";
    ASSERT_EQ(DecodePreview(Wide(transparent), 185, 148, preview), TPictureStatus::Ok);
    EXPECT_EQ(preview.pixels[3], 255);
}

TJpegFixture Solid(std::uint32_t width, std::uint32_t height, TRgb colour)
{
    TJpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.bgr.resize(std::size_t{width} * height * 3);
    for (std::size_t i = 0; i < fixture.bgr.size(); i += 3) {
        fixture.bgr[i] = static_cast<std::uint8_t>(colour.blue);
        fixture.bgr[i + 1] = static_cast<std::uint8_t>(colour.green);
        fixture.bgr[i + 2] = static_cast<std::uint8_t>(colour.red);
    }
    return fixture;
}

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutEntry(std::vector<std::uint8_t>& bytes, std::uint32_t tag, std::uint32_t type, std::uint32_t value)
{
    PutLittleEndian(bytes, tag, 2);
    PutLittleEndian(bytes, type, 2);
    PutLittleEndian(bytes, 1, 4);
    PutLittleEndian(bytes, value, type == 3 ? 2 : 4);
    if (type == 3) PutLittleEndian(bytes, 0, 2);
}

// An EXIF block as cameras write it: the first directory holds the orientation, the second
// points at the thumbnail that follows it. thumbnailOffsetShift moves the recorded offset,
// keptBytes (when not 0) cuts the block short.
std::vector<std::uint8_t> ExifWithThumbnail(int orientation, const std::vector<std::uint8_t>& thumbnail,
                                            std::uint32_t thumbnailOffsetShift = 0, std::size_t keptBytes = 0)
{
    constexpr std::uint32_t kFirstDirectory = 8, kSecondDirectory = 26, kThumbnail = 68;
    std::vector<std::uint8_t> block = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    PutLittleEndian(block, kFirstDirectory, 4);
    PutLittleEndian(block, 1, 2);
    PutEntry(block, 0x0112, 3, static_cast<std::uint32_t>(orientation));
    PutLittleEndian(block, kSecondDirectory, 4);
    PutLittleEndian(block, 3, 2);
    PutEntry(block, 0x0103, 3, 6);
    PutEntry(block, 0x0201, 4, kThumbnail + thumbnailOffsetShift);
    PutEntry(block, 0x0202, 4, static_cast<std::uint32_t>(thumbnail.size()));
    PutLittleEndian(block, 0, 4);
    EXPECT_EQ(block.size(), 6u + kThumbnail);
    block.insert(block.end(), thumbnail.begin(), thumbnail.end());
    if (keptBytes != 0) block.resize(keptBytes);
    return block;
}

TEST_F(PipelineTest, PreviewComesFromAFittingExifThumbnail)
{
    TJpegFixture picture = Solid(640, 480, kRed);
    picture.app1 = ExifWithThumbnail(1, EncodeJpeg(Solid(320, 240, kBlue)));
    TBitmap preview;
    ASSERT_EQ(DecodePreview(Wide(Write("thumbnail.jpg", EncodeJpeg(picture))), 185, 148, preview), TPictureStatus::Ok);
    ASSERT_EQ(preview.width, 185u);
    EXPECT_TRUE(Near(PixelAt(preview, 92, 74), kBlue, 12));
    // The full decode still shows the picture itself.
    EXPECT_TRUE(Near(PixelAt(DecodeOrFail(folder_ / "thumbnail.jpg"), 0, 0), kRed, 12));
}

TEST_F(PipelineTest, PreviewIgnoresAThumbnailThatDoesNotFitOrIsBroken)
{
    const std::vector<std::uint8_t> thumbnail = EncodeJpeg(Solid(320, 240, kBlue));
    const std::vector<std::uint8_t> cutThumbnail(thumbnail.begin(), thumbnail.begin() + 700);
    const struct {
        const char* name;
        std::vector<std::uint8_t> exif;
    } cases[] = {
        {"too small", ExifWithThumbnail(1, EncodeJpeg(Solid(160, 120, kBlue)))},
        {"too narrow once turned", ExifWithThumbnail(6, EncodeJpeg(Solid(200, 150, kBlue)))},
        {"other proportions", ExifWithThumbnail(1, EncodeJpeg(Solid(320, 180, kBlue)))},
        {"offset past the segment", ExifWithThumbnail(1, thumbnail, 100000)},
        {"runs past the segment", ExifWithThumbnail(1, thumbnail, 0, 6 + 68 + thumbnail.size() / 2)},
        {"truncated directory", ExifWithThumbnail(1, thumbnail, 0, 6 + 26 + 2 + 12)},
        {"not a JPEG", ExifWithThumbnail(1, std::vector<std::uint8_t>(thumbnail.size(), 0xD8))},
        {"damaged JPEG", ExifWithThumbnail(1, cutThumbnail)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TJpegFixture picture = Solid(640, 480, kRed);
        picture.app1 = test.exif;
        TBitmap preview;
        ASSERT_EQ(DecodePreview(Wide(Write("picture.jpg", EncodeJpeg(picture))), 185, 148, preview),
                  TPictureStatus::Ok);
        EXPECT_TRUE(Near(PixelAt(preview, 92, 74), kRed, 12));
    }
}

TEST_F(PipelineTest, ThumbnailPreviewIsTurnedByThePicturesOrientation)
{
    TJpegFixture picture = Solid(640, 480, kBlack);
    picture.app1 = ExifWithThumbnail(6, EncodeJpeg(Quarters(320, 240)));
    TBitmap preview;
    ASSERT_EQ(DecodePreview(Wide(Write("turned.jpg", EncodeJpeg(picture))), 185, 148, preview), TPictureStatus::Ok);
    EXPECT_TRUE(Near(PixelAt(preview, 0, 0), kBlue, 12));
    EXPECT_TRUE(Near(PixelAt(preview, 184, 0), kRed, 12));
    EXPECT_TRUE(Near(PixelAt(preview, 0, 147), kWhite, 12));
    EXPECT_TRUE(Near(PixelAt(preview, 184, 147), kGreen, 12));
}

}  // namespace
}  // namespace tapistro::imaging::test
