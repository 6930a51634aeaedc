#include "BenchPictures.h"

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <jpeglib.h>

#include <random>
#include <system_error>
#include <vector>

#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/NumberText.h"
#include "storage/TextConv.h"

namespace tapistro::bench {
namespace {

// A number with leading zeros, so that the files list in the order they were made.
std::u16string Padded(int number, std::size_t digits)
{
    std::u16string text = FormatNumber(number);
    if (text.size() < digits) text.insert(0, digits - text.size(), u'0');
    return text;
}

std::u16string TempFolder(std::u16string_view name)
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::u16string folder = FromWide(std::wstring_view(buffer, length));
    if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
    folder += u"\\";
    folder += name;
    return folder;
}

}  // namespace

double PrivateMegabytes(void* process)
{
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) return -1;
    const SIZE_T privateBytes = memory.PrivateUsage != 0 ? memory.PrivateUsage : memory.PagefileUsage;
    return static_cast<double>(privateBytes) / (1024 * 1024);
}

double OwnPrivateMegabytes()
{
    return PrivateMegabytes(GetCurrentProcess());
}

double SecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

std::u16string FreshTempFolder(std::u16string_view name)
{
    const std::u16string folder = TempFolder(name);
    std::error_code ignored;
    std::filesystem::remove_all(Fs(folder), ignored);
    std::filesystem::create_directories(Fs(folder));
    return folder;
}

std::filesystem::path Fs(const std::u16string& path)
{
    return std::filesystem::path(ToWide(path));
}

std::string EncodeJpeg(unsigned width, unsigned height, unsigned seed)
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
    std::minstd_rand noise(seed + 1);
    while (compress.next_scanline < height) {
        const unsigned y = compress.next_scanline;
        for (unsigned x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>(((x + seed * 300) * 255 / width + noise() % 8) & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>(((y + seed * 200) * 255 / height + noise() % 8) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>((x + y + seed * 40) % 256);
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

void MakePictureTree(const std::u16string& root, int folders, int perFolder)
{
    const std::string bytes = EncodeJpeg(64, 48);
    int number = 0;
    for (int folder = 1; folder <= folders; ++folder) {
        const std::u16string subfolder = root + u"\\set" + Padded(folder, 3);
        std::filesystem::create_directories(Fs(subfolder));
        for (int n = 1; n <= perFolder; ++n)
            WriteFileBytes(subfolder + u"\\IMG_" + Padded(++number, 6) + u".jpg", bytes);
    }
}

}  // namespace tapistro::bench

namespace tapistro::bench {

std::u16string KeptPictureTree(int folders, int perFolder)
{
    const std::u16string root =
        TempFolder(u"tapistro-bench-pictures-" + FormatNumber(folders) + u"x" + FormatNumber(perFolder));
    // Not a picture, so no scan lists it; written last, it marks a tree made to its end.
    const std::u16string made = root + u"\\made.txt";
    if (HasFile(made)) return root;
    std::error_code ignored;
    std::filesystem::remove_all(Fs(root), ignored);
    MakePictureTree(root, folders, perFolder);
    WriteFileBytes(made, "");
    return root;
}

}  // namespace tapistro::bench
