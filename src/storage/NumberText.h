// The text forms of numbers, flags and binary data in INI values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapistro {

// Leading blanks (code 32 only), one optional sign, then a decimal number or a hex
// number introduced by "$", "x", "X", "0x" or "0X" (at most 8 significant digits, the
// 32 bits taken as they are). Nothing may follow. Gives nothing when the text fails.
std::optional<std::int32_t> ParseNumber(std::u16string_view text);

// A value as read by ReadNumber: "0x"/"0X" at the start of a text longer than 2 code
// units counts as "$", then ParseNumber.
std::optional<std::int32_t> ParseNumberValue(std::u16string_view text);

// Decimal, "-" before negative values, no padding.
std::u16string FormatNumber(std::int32_t value);

// Each byte as two upper-case hex digits, high half first.
std::u16string BytesToHex(const std::uint8_t* bytes, std::size_t count);

// Decodes up to `count` bytes from pairs of hex digits; stops at the first pair that is
// not two hex digits. Gives the number of bytes decoded.
std::size_t HexToBytes(std::u16string_view text, std::uint8_t* bytes, std::size_t count);

}  // namespace tapistro
