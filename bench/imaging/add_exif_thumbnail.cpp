// Writes a copy of a JPEG with an EXIF block carrying a JPEG thumbnail, as cameras store
// one, so the preview can be measured on such a picture:
//   add_exif_thumbnail <picture.jpg> <thumbnail.jpg> <out.jpg> [orientation]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutLittleEndian(TBytes& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutEntry(TBytes& bytes, std::uint32_t tag, std::uint32_t type, std::uint32_t value)
{
    PutLittleEndian(bytes, tag, 2);
    PutLittleEndian(bytes, type, 2);
    PutLittleEndian(bytes, 1, 4);
    PutLittleEndian(bytes, value, 4);  // a SHORT is stored in the first two bytes
}

// The APP1 segment, marker and length included: the first directory holds the orientation,
// the second points at the thumbnail that follows it.
TBytes ExifSegment(const TBytes& thumbnail, int orientation)
{
    constexpr std::uint32_t kFirstDirectory = 8, kSecondDirectory = 26, kThumbnail = 68;
    TBytes body = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    PutLittleEndian(body, kFirstDirectory, 4);
    PutLittleEndian(body, 1, 2);
    PutEntry(body, 0x0112, 3, static_cast<std::uint32_t>(orientation));
    PutLittleEndian(body, kSecondDirectory, 4);
    PutLittleEndian(body, 3, 2);
    PutEntry(body, 0x0103, 3, 6);
    PutEntry(body, 0x0201, 4, kThumbnail);
    PutEntry(body, 0x0202, 4, static_cast<std::uint32_t>(thumbnail.size()));
    PutLittleEndian(body, 0, 4);
    body.insert(body.end(), thumbnail.begin(), thumbnail.end());
    const std::size_t length = body.size() + 2;
    TBytes segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    segment.insert(segment.end(), body.begin(), body.end());
    return segment;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: add_exif_thumbnail <picture.jpg> <thumbnail.jpg> <out.jpg> [orientation]\n");
        return 2;
    }
    const TBytes picture = ReadFile(argv[1]);
    const TBytes thumbnail = ReadFile(argv[2]);
    const int orientation = argc == 5 ? std::atoi(argv[4]) : 1;
    if (picture.size() < 2 || picture[0] != 0xFF || picture[1] != 0xD8 || thumbnail.size() + 76 > 0xFFFF) {
        std::fprintf(stderr, "not a JPEG, or a thumbnail too big for one segment\n");
        return 1;
    }
    TBytes out(picture.begin(), picture.begin() + 2);
    const TBytes segment = ExifSegment(thumbnail, orientation);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), picture.begin() + 2, picture.end());
    std::ofstream file(argv[3], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
