// The decoders against conformance material nobody on the team wrote: PngSuite, BMP Suite,
// libjpeg-turbo's test images with djpeg's output, giflib's pictures with gif2rgb's output.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "ImagingTestSupport.h"
#include "imaging/Decoders.h"
#include "imaging/MemorySinks.h"
#include "imaging/PictureFile.h"

namespace tapistro::imaging::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Pixels of a BGRA bitmap as RGBA bytes, the order of PngSuite's json files.
std::vector<int> AsRgba(const TBitmap& bitmap)
{
    std::vector<int> rgba;
    rgba.reserve(bitmap.pixels.size());
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4)
        rgba.insert(rgba.end(), {bitmap.pixels[i + 2], bitmap.pixels[i + 1], bitmap.pixels[i], bitmap.pixels[i + 3]});
    return rgba;
}

TEST(PngSuite, ValidFilesDecodeToTheirJsonPixelsAndCorruptOnesAreRefused)
{
    const fs::path suite = TestData() / "pngsuite";
    const std::vector<fs::path> files = FilesIn(suite / "png", ".png");
    ASSERT_EQ(files.size(), 175u);
    int compared = 0, refused = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string stem = file.stem().string();
        TBitmap bitmap;
        const TPictureStatus status = DecodePicture(Wide(file), bitmap);
        if (stem[0] == 'x') {
            EXPECT_EQ(status, TPictureStatus::Damaged);
            ++refused;
            continue;
        }
        ASSERT_EQ(status, TPictureStatus::Ok);
        // 16-bit files are compared with their 8-bit reduction.
        fs::path json = suite / "json" / (stem + "_to8.json");
        if (!fs::exists(json)) json = suite / "json" / (stem + ".json");
        if (!fs::exists(json)) continue;
        std::vector<int> expected = ReadJsonNumbers(json);
        if (*std::max_element(expected.begin(), expected.end()) > 255)
            for (int& value : expected)
                value = (value * 255 + 32767) / 65535;
        const std::vector<int> actual = AsRgba(bitmap);
        ASSERT_EQ(actual.size(), expected.size());
        // 16-bit samples may round either way when reduced to 8 bits (the json files
        // themselves do both); 8-bit files match exactly.
        const int tolerance = stem.substr(stem.size() - 2) == "16" ? 1 : 0;
        int mismatches = 0;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (std::abs(actual[i] - expected[i]) > tolerance) ++mismatches;
        EXPECT_EQ(mismatches, 0);
        ++compared;
    }
    EXPECT_EQ(refused, 14);
    EXPECT_GE(compared, 150);
}

struct TReference {
    fs::path bmp;
    std::vector<fs::path> pictures;  // any of them is right
};

std::vector<TReference> ReadRefMap(const fs::path& suite)
{
    std::vector<TReference> references;
    std::ifstream map(suite / "refmap.tsv");
    std::string line;
    while (std::getline(map, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        TReference reference{suite / line.substr(0, tab), {}};
        std::stringstream names(line.substr(tab + 1));
        std::string name;
        while (std::getline(names, name, ','))
            if (!name.empty()) reference.pictures.push_back(suite / "reference" / name);
        references.push_back(reference);
    }
    return references;
}

bool MatchesAny(const TBitmap& decoded, const std::vector<fs::path>& pictures, int tolerance)
{
    for (const fs::path& picture : pictures) {
        TBitmap reference;
        if (picture.extension() == ".png" && DecodePicture(Wide(picture), reference) == TPictureStatus::Ok &&
            SamePixels(decoded, reference, tolerance))
            return true;
    }
    return false;
}

TEST(BmpSuite, GoodFilesMatchTheirReferenceAndQuestionableOnesMatchOrAreRefused)
{
    const fs::path suite = TestData() / "bmpsuite";
    int good = 0, questionableDecoded = 0;
    for (const TReference& reference : ReadRefMap(suite)) {
        const std::string folder = reference.bmp.parent_path().filename().string();
        if (folder != "g" && folder != "q") continue;
        SCOPED_TRACE(reference.bmp.string());
        TBitmap decoded;
        const TPictureStatus status = DecodePicture(Wide(reference.bmp), decoded);
        if (folder == "g") {
            ASSERT_EQ(status, TPictureStatus::Ok);
            EXPECT_TRUE(MatchesAny(decoded, reference.pictures, 0));
            ++good;
        } else if (status == TPictureStatus::Ok) {
            // Channels wider than 8 bits may round either way; the reference of the file with
            // a colour-changing embedded profile shows the profile applied, while we show
            // the pixels as stored, as the system's own bitmap reader does.
            if (reference.bmp.filename() != "rgb24prof2.bmp") {
                EXPECT_TRUE(MatchesAny(decoded, reference.pictures, 1));
            }
            ++questionableDecoded;
        } else {
            EXPECT_EQ(status, TPictureStatus::Damaged);
        }
    }
    EXPECT_EQ(good, static_cast<int>(FilesIn(suite / "g", ".bmp").size()));
    // Every q/ file runs through the reader, with or without a reference.
    for (const fs::path& file : FilesIn(suite / "q", ".bmp")) {
        TBitmap decoded;
        const TPictureStatus status = DecodePicture(Wide(file), decoded);
        EXPECT_NE(status, TPictureStatus::NoDecoder) << file.string();
    }
    EXPECT_GE(questionableDecoded, 20);
}

TEST(BmpSuite, BadFilesAreRefused)
{
    const std::vector<fs::path> files = FilesIn(TestData() / "bmpsuite" / "b", ".bmp");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        TBitmap decoded;
        EXPECT_EQ(DecodePicture(Wide(file), decoded), TPictureStatus::Damaged) << file.string();
        EXPECT_TRUE(decoded.pixels.empty());
    }
}

struct TDjpegCase {
    const char* file;
    TJpegOptions options;
    const char* md5;  // of djpeg's PPM output with the same settings
};

TJpegOptions Scaled(unsigned numerator, unsigned denominator)
{
    TJpegOptions options;
    options.scaleNumerator = numerator;
    options.scaleDenominator = denominator;
    options.fancyUpsampling = false;
    return options;
}

TJpegOptions Fast()
{
    TJpegOptions options;
    options.fastDct = true;
    options.fancyUpsampling = false;
    return options;
}

TEST(LibjpegTurboTestImages, DecodeToWhatDjpegGives)
{
    const fs::path images = DepsSource() / "libjpeg-turbo" / "testimages";
    ASSERT_TRUE(fs::exists(images)) << images.string() << " is missing: scripts/deps.sh unpacks it";
    const TDjpegCase cases[] = {
        // djpeg -ppm (the settings of a wallpaper decode) and djpeg -fast -ppm, from
        // libjpeg-turbo 2.1.5's djpeg.
        {"testorig.jpg", {}, "dea1d7bbc37e39adf628342c86096641"},
        {"testimgint.jpg", {}, "4aaa551ce59d429ac673f730a56cd73d"},
        {"testimgari.jpg", {}, "4aaa551ce59d429ac673f730a56cd73d"},
        {"testimgari.jpg", Fast(), "72b59a99bcf1de24c5b27d151bde2437"},
        // The MD5s libjpeg-turbo's CMakeLists.txt lists for djpeg -dct int -scale N/M -nosmooth.
        {"testorig.jpg", Scaled(2, 1), "9f9de8c0612f8d06869b960b05abf9c9"},
        {"testorig.jpg", Scaled(15, 8), "b6875bc070720b899566cc06459b63b7"},
        {"testorig.jpg", Scaled(13, 8), "bc3452573c8152f6ae552939ee19f82f"},
        {"testorig.jpg", Scaled(11, 8), "d8cc73c0aaacd4556569b59437ba00a5"},
        {"testorig.jpg", Scaled(9, 8), "d25e61bc7eac0002f5b393aa223747b6"},
        {"testorig.jpg", Scaled(7, 8), "ddb564b7c74a09494016d6cd7502a946"},
        {"testorig.jpg", Scaled(3, 4), "8ed8e68808c3fbc4ea764fc9d2968646"},
        {"testorig.jpg", Scaled(5, 8), "a3363274999da2366a024efae6d16c9b"},
        {"testorig.jpg", Scaled(1, 2), "e692a315cea26b988c8e8b29a5dbcd81"},
        {"testorig.jpg", Scaled(3, 8), "79eca9175652ced755155c90e785a996"},
        {"testorig.jpg", Scaled(1, 4), "79cd778f8bf1a117690052cacdd54eca"},
        {"testorig.jpg", Scaled(1, 8), "391b3d4aca640c8567d6f8745eb2142f"},
    };
    for (const TDjpegCase& test : cases) {
        SCOPED_TRACE(std::string(test.file) + " " + std::to_string(test.options.scaleNumerator) + "/" +
                     std::to_string(test.options.scaleDenominator));
        const TFilePtr file = OpenPictureFile(Wide(images / test.file));
        TBitmap bitmap;
        TBitmapSink sink(bitmap);
        ASSERT_EQ(DecodeJpeg(file.get(), sink, test.options), TDecodeResult::Ok);
        EXPECT_EQ(Md5Hex(AsPpm(bitmap)), test.md5);
    }
    TBitmap twelveBit;
    EXPECT_EQ(DecodePicture(Wide(images / "testorig12.jpg"), twelveBit), TPictureStatus::Damaged);
}

TEST(GiflibPictures, SingleFrameFilesMatchGif2rgb)
{
    const fs::path giflib = DepsSource() / "giflib";
    ASSERT_TRUE(fs::exists(giflib / "pic")) << giflib.string() << " is missing: scripts/deps.sh unpacks it";
    for (const char* name : {"gifgrid", "porsche", "solid2", "treescap", "treescap-interlaced", "x-trans"}) {
        SCOPED_TRACE(name);
        const TBitmap bitmap = DecodeOrFail(giflib / "pic" / (std::string(name) + ".gif"));
        // gif2rgb -1 writes the screen as RGB triplets; it draws a transparent colour as
        // the colour itself, which our decode keeps beside alpha 0.
        const std::vector<std::uint8_t> expected = ReadBytes(giflib / "tests" / (std::string(name) + ".rgb"));
        ASSERT_EQ(expected.size(), std::size_t{bitmap.width} * bitmap.height * 3);
        std::vector<std::uint8_t> actual;
        for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4)
            actual.insert(actual.end(), {bitmap.pixels[i + 2], bitmap.pixels[i + 1], bitmap.pixels[i]});
        EXPECT_TRUE(actual == expected);
    }
}

}  // namespace
}  // namespace tapistro::imaging::test
