#include "storage/Wtf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tapistro {
namespace {

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether the surrogate pair starts at `at`.
bool IsPairAt(std::u16string_view text, std::size_t at)
{
    return IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
}

// Nearly every line of the settings is ASCII; this test and the copies it allows are
// loops the compiler turns into vector code.
bool IsAscii(std::u16string_view text)
{
    char16_t any = 0;
    for (char16_t unit : text)
        any |= unit;
    return any < 0x80;
}

char* PutCode(char32_t code, char* out)
{
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The code point (or lone surrogate) whose bytes start at `in`, which moves past them. A
// sequence cut short by `end` gives what its bytes hold so far: never a read beyond it.
char32_t TakeCode(const char*& in, const char* end)
{
    const auto lead = static_cast<unsigned char>(*in++);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3F >> more);
    for (int k = 0; k < more && in != end; ++k)
        code = (code << 6) | (static_cast<unsigned char>(*in++) & 0x3F);
    return code;
}

// A code point above U+FFFF as its surrogate pair; `put` takes each unit.
template <typename Put>
void PutUnits(char32_t code, Put put)
{
    if (code < 0x10000) {
        put(static_cast<char16_t>(code));
        return;
    }
    code -= 0x10000;
    put(static_cast<char16_t>(0xD800 + (code >> 10)));
    put(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

constexpr std::uint64_t kHighBits = 0x8080808080808080;

// ToBytes writes the whole settings file on every change, and a big section is read
// line by line: ASCII goes 8 bytes at a time.
bool IsAsciiChunk(const char* in)
{
    std::uint64_t chunk;
    std::memcpy(&chunk, in, sizeof chunk);
    return (chunk & kHighBits) == 0;
}

char* WidenAsciiChunk(const char* in, char* out)
{
    for (int k = 0; k < 8; ++k) {
        out[2 * k] = in[k];
        out[2 * k + 1] = 0;
    }
    return out + 16;
}

}  // namespace

std::size_t Wtf8Size(std::u16string_view text) noexcept
{
    if (IsAscii(text)) return text.size();
    std::size_t size = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (IsPairAt(text, at)) {
            size += 4;
            ++at;
        } else {
            size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    return size;
}

char* WriteWtf8(std::u16string_view text, char* out) noexcept
{
    if (IsAscii(text)) {
        for (char16_t unit : text)
            *out++ = static_cast<char>(unit);
        return out;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsPairAt(text, at)) {
            out = PutCode(0x10000 + ((char32_t(text[at]) - 0xD800) << 10) + (text[at + 1] - 0xDC00), out);
            ++at;
        } else {
            out = PutCode(text[at], out);
        }
    }
    return out;
}

std::string ToWtf8(std::u16string_view text)
{
    std::string bytes;
    AppendWtf8(bytes, text);
    return bytes;
}

void AppendFromWtf8(std::u16string& text, std::string_view bytes)
{
    // No character has more units than bytes.
    const std::size_t at = text.size();
    text.resize(at + bytes.size());
    char16_t* out = text.data() + at;
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    while (in != end) {
        if (end - in >= 8 && IsAsciiChunk(in)) {
            out = std::copy_n(in, 8, out);
            in += 8;
        } else if (static_cast<unsigned char>(*in) < 0x80) {
            *out++ = static_cast<char16_t>(*in++);
        } else {
            PutUnits(TakeCode(in, end), [&out](char16_t unit) { *out++ = unit; });
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
}

std::u16string FromWtf8(std::string_view bytes)
{
    std::u16string text;
    AppendFromWtf8(text, bytes);
    return text;
}

char* WriteUtf16LeFromWtf8(std::string_view bytes, char* out) noexcept
{
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    while (in != end) {
        if (end - in >= 8 && IsAsciiChunk(in)) {
            out = WidenAsciiChunk(in, out);
            in += 8;
            continue;
        }
        PutUnits(TakeCode(in, end), [&out](char16_t unit) {
            *out++ = static_cast<char>(unit & 0xFF);
            *out++ = static_cast<char>(unit >> 8);
        });
    }
    return out;
}

}  // namespace tapistro
