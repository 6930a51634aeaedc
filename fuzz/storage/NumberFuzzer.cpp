// Parses arbitrary UTF-16 text as an INI number and checks that every value it gives
// survives the decimal form that WriteNumber uses.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    for (const auto parsed : {tapistro::ParseNumber(text), tapistro::ParseNumberValue(text)}) {
        if (!parsed) continue;
        if (tapistro::ParseNumber(tapistro::FormatNumber(*parsed)) != parsed) std::abort();
    }
    // Narrow input read as Latin-1 reaches the ASCII forms more often.
    const std::u16string narrow(data, data + size);
    if (const auto parsed = tapistro::ParseNumberValue(narrow)) {
        if (tapistro::ParseNumberValue(tapistro::FormatNumber(*parsed)) != parsed) std::abort();
    }
    return 0;
}
