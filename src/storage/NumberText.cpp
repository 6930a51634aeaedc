#include "storage/NumberText.h"

namespace tapistro {
namespace {

int HexDigitValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    return -1;
}

std::optional<std::uint32_t> ParseHexDigits(std::u16string_view digits)
{
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char16_t unit : digits) {
        const int digit = HexDigitValue(unit);
        if (digit < 0 || value > 0x0FFFFFFFu) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The magnitude, up to 2147483648 (the size of the most negative value).
std::optional<std::uint32_t> ParseDecimalDigits(std::u16string_view digits)
{
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char16_t unit : digits) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(unit - u'0');
        if (value > 0x80000000u) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool StartsWithHexPrefix(std::u16string_view text, std::size_t& prefixLength)
{
    if (text.empty()) return false;
    if (text[0] == u'$' || text[0] == u'x' || text[0] == u'X') {
        prefixLength = 1;
        return true;
    }
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        prefixLength = 2;
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::int32_t> ParseNumber(std::u16string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    text.remove_prefix(start);
    bool negative = false;
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text.remove_prefix(1);
    }
    std::size_t prefixLength = 0;
    if (StartsWithHexPrefix(text, prefixLength)) {
        const auto bits = ParseHexDigits(text.substr(prefixLength));
        if (!bits) return std::nullopt;
        const std::uint32_t value = negative ? 0u - *bits : *bits;
        return static_cast<std::int32_t>(value);
    }
    const auto magnitude = ParseDecimalDigits(text);
    if (!magnitude) return std::nullopt;
    if (negative) return static_cast<std::int32_t>(0u - *magnitude);
    if (*magnitude > 0x7FFFFFFFu) return std::nullopt;
    return static_cast<std::int32_t>(*magnitude);
}

std::optional<std::int32_t> ParseNumberValue(std::u16string_view text)
{
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        std::u16string dollar = u"$";
        dollar += text.substr(2);
        return ParseNumber(dollar);
    }
    return ParseNumber(text);
}

std::u16string FormatNumber(std::int32_t value)
{
    const bool negative = value < 0;
    auto magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}

std::u16string BytesToHex(const std::uint8_t* bytes, std::size_t count)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::size_t HexToBytes(std::u16string_view text, std::uint8_t* bytes, std::size_t count)
{
    std::size_t decoded = 0;
    while (decoded < count && decoded * 2 + 1 < text.size()) {
        const int high = HexDigitValue(text[decoded * 2]);
        const int low = HexDigitValue(text[decoded * 2 + 1]);
        if (high < 0 || low < 0) break;
        bytes[decoded] = static_cast<std::uint8_t>((high << 4) | low);
        ++decoded;
    }
    return decoded;
}

}  // namespace tapistro
