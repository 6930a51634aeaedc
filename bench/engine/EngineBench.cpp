// Prints how long the engine takes for its heavy operations, each on a fresh data folder
// under %TEMP%:
//   engine_bench [pictures]   (default 10000)
#include <windows.h>

#include <cstdio>
#include <jpeglib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchListener.h"
#include "engine/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "storage/FileIO.h"
#include "storage/NumberText.h"
#include "storage/TextConv.h"

namespace tapistro::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::u16string TempFolder()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::u16string folder = FromWide(std::wstring_view(buffer, length));
    if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
    return folder + u"\\tapistro-engine-bench";
}

std::filesystem::path Fs(const std::u16string& path)
{
    return std::filesystem::path(ToWide(path));
}

// A photograph-like JPEG: smooth gradients with a little noise, quality 90.
std::string EncodeJpeg(unsigned width, unsigned height)
{
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    jpeg_mem_dest(&compress, &output, &outputSize);
    compress.image_width = width;
    compress.image_height = height;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 90, TRUE);
    jpeg_start_compress(&compress, TRUE);
    std::vector<unsigned char> row(width * 3);
    std::minstd_rand noise(7);
    while (compress.next_scanline < height) {
        const unsigned y = compress.next_scanline;
        for (unsigned x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>((x * 255 / width + noise() % 8) & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((y * 255 / height + noise() % 8) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>(((x + y) % 256));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    jpeg_finish_compress(&compress);
    std::string bytes(reinterpret_cast<char*>(output), outputSize);
    free(output);
    jpeg_destroy_compress(&compress);
    return bytes;
}

struct Fixture {
    explicit Fixture(const std::u16string& folder)
        : listener(folder + u"\\data"), engine(listener, listener, SystemClock(), u"C:\\Tapistro.exe")
    {
        std::filesystem::create_directories(Fs(listener.DataFolderPath()));
        WriteFileBytes(engine.SettingsPath(), SettingsSeedBytes());
    }
    BenchListener listener;
    TWallpaperEngine engine;
};

}  // namespace
}  // namespace tapistro::bench

int main(int argc, char** argv)
{
    using namespace tapistro;
    using namespace tapistro::bench;
    const int pictureCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const std::u16string root = TempFolder();
    std::error_code ignored;
    std::filesystem::remove_all(Fs(root), ignored);

    const std::u16string pictures = root + u"\\pictures";
    std::filesystem::create_directories(Fs(pictures));
    auto start = Clock::now();
    for (int n = 1; n <= pictureCount; ++n)
        WriteFileBytes(pictures + u"\\IMG_" + FormatNumber(100000 + n) + u".jpg", "");
    std::printf("setup: %d empty picture files made in %.2f s\n", pictureCount, SecondsSince(start));

    Fixture collection(root);
    start = Clock::now();
    collection.engine.AddWallpaperFolder(pictures);
    std::printf("add a folder of %d pictures: %.2f s (settings.ini %.0f KB)\n", pictureCount, SecondsSince(start),
                static_cast<double>(std::filesystem::file_size(Fs(collection.engine.SettingsPath()))) / 1024);

    start = Clock::now();
    collection.engine.ReloadWallpaperList();
    std::printf("rebuild a list of %zu pictures: %.2f s\n", collection.engine.Files().size(), SecondsSince(start));

    Fixture apply(root + u"\\apply");
    const std::u16string jpeg = root + u"\\photo-6000x4000.jpg";
    WriteFileBytes(jpeg, EncodeJpeg(6000, 4000));
    apply.engine.AddWallpaperFile(jpeg);
    apply.engine.ReloadWallpaperList();
    for (int run = 1; run <= 3; ++run) {
        start = Clock::now();
        apply.engine.ApplyWallpaper(1);
        std::printf("apply a 24-megapixel JPEG (6000 x 4000, %.1f MB), run %d: %.2f s\n",
                    static_cast<double>(std::filesystem::file_size(Fs(jpeg))) / 1e6, run, SecondsSince(start));
    }
    std::filesystem::remove_all(Fs(root), ignored);
    return apply.engine.CurrentID() == 1 && collection.engine.Files().size() == static_cast<std::size_t>(pictureCount)
               ? 0
               : 1;
}
