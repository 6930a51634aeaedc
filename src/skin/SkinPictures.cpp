#include "skin/SkinPictures.h"

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "skin/DpiScale.h"
#include "win/GdiHelpers.h"

namespace tapistro {

namespace {

// A picture is a few hundred kilobytes at most; anything larger is no picture of ours.
constexpr std::size_t kLargestPicture = 16u << 20;

std::vector<unsigned char> Inflate(const void* data, DWORD size)
{
    std::vector<unsigned char> out;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return out;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = size;
    int status = Z_OK;
    while (status == Z_OK && out.size() < kLargestPicture) {
        const std::size_t done = out.size();
        out.resize(done + 65536);
        stream.next_out = out.data() + done;
        stream.avail_out = 65536;
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(done + (65536 - stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) out.clear();
    return out;
}

// A DIB section holding the pixels of a BMP file's bytes (uncompressed, as make_skin.py
// writes them); none when the bytes do not hold a whole one.
TOwnedBitmap DibOfBmpFile(const std::vector<unsigned char>& file)
{
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{};
    if (file.size() < sizeof header + sizeof info) return {};
    std::memcpy(&header, file.data(), sizeof header);
    std::memcpy(&info, file.data() + sizeof header, sizeof info);
    if (header.bfType != 0x4D42 || info.biWidth <= 0 || info.biHeight == 0 || info.biCompression != BI_RGB ||
        info.biBitCount != 24)
        return {};
    const std::size_t stride = (static_cast<std::size_t>(info.biWidth) * 3 + 3) & ~std::size_t{3};
    const std::size_t rows = static_cast<std::size_t>(info.biHeight < 0 ? -info.biHeight : info.biHeight);
    if (header.bfOffBits > file.size() || file.size() - header.bfOffBits < stride * rows) return {};
    BITMAPINFO described{};
    described.bmiHeader = info;
    void* bits = nullptr;
    TOwnedBitmap picture(CreateDIBSection(nullptr, &described, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (picture && bits) std::memcpy(bits, file.data() + header.bfOffBits, stride * rows);
    return picture;
}

}  // namespace

TOwnedBitmap LoadSkinPictureAt(const wchar_t* name, int percent)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const std::wstring resource = std::wstring(name) + L"_" + std::to_wstring(percent);
    const HRSRC found = FindResourceW(module, resource.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return DibOfBmpFile(Inflate(data, SizeofResource(module, found)));
}

TOwnedBitmap FitPicture(TOwnedBitmap picture, SIZE size, TResize resize)
{
    const SIZE has = BitmapSize(picture.Get());
    if (!picture || (has.cx == size.cx && has.cy == size.cy) || size.cx <= 0 || size.cy <= 0) return picture;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    TOwnedBitmap fitted(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    TOwnedMemoryDC source(CreateCompatibleDC(nullptr));
    TOwnedMemoryDC target(CreateCompatibleDC(nullptr));
    if (!fitted || !source || !target) return picture;
    TSelectGuard selectSource(source.Get(), picture.Get());
    TSelectGuard selectTarget(target.Get(), fitted.Get());
    SetStretchBltMode(target.Get(), resize == TResize::Smooth ? HALFTONE : COLORONCOLOR);
    SetBrushOrgEx(target.Get(), 0, 0, nullptr);
    StretchBlt(target.Get(), 0, 0, size.cx, size.cy, source.Get(), 0, 0, has.cx, has.cy, SRCCOPY);
    return fitted;
}

TOwnedBitmap LoadSkinPicture(const wchar_t* name, int dpi, TResize resize)
{
    const int percent = SkinScaleForDpi(dpi);
    TOwnedBitmap picture = LoadSkinPictureAt(name, percent);
    if (DpiOfSkinScale(percent) == dpi) return picture;
    const SIZE design = BitmapSize(LoadSkinPictureAt(name, 100).Get());
    return FitPicture(std::move(picture), SIZE{ScaleToDpi(design.cx, dpi), ScaleToDpi(design.cy, dpi)}, resize);
}

}  // namespace tapistro
