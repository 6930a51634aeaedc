#include "storage/TextLines.h"

#include <bit>
#include <cstring>

#include "storage/TextConv.h"

namespace tapistro {
namespace {

bool StartsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

// settings.ini holds a line per picture, so a big list makes a file of many megabytes that
// every write reads and writes whole: where the file's byte order is the machine's, the
// units are copied as they stand.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string text(bytes.size() / 2, u'\0');
    if (kLittleEndian && !bigEndian) {
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
        return text;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

// Cuts `size` units, read one at a time by `unitAt`, into lines: the one place of the
// line rules. `line(start, length)` takes each.
template <typename UnitAt, typename TakeLine>
void SplitUnits(std::size_t size, TLineBreaks breaks, UnitAt unitAt, TakeLine line)
{
    const bool loose = breaks == TLineBreaks::Loose;
    std::size_t textEnd = size;
    if (loose) {
        textEnd = 0;
        while (textEnd < size && unitAt(textEnd) != u'\0')
            ++textEnd;
    }
    const auto isBreak = [&](char16_t unit) { return unit == u'\r' || unit == u'\n' || (loose && unit == u'\u2028'); };
    std::size_t start = 0;
    while (start < textEnd) {
        std::size_t end = start;
        while (end < textEnd && !isBreak(unitAt(end)))
            ++end;
        line(start, end - start);
        if (end < textEnd && unitAt(end) == u'\r') ++end;
        if (end < textEnd && unitAt(end) == u'\n') ++end;
        if (loose && end < textEnd && unitAt(end) == u'\u2028') ++end;
        start = end;
    }
}

void ForEachLineOf(std::u16string_view text, TLineBreaks breaks,
                   const std::function<void(std::u16string_view line)>& visit)
{
    SplitUnits(
        text.size(), breaks, [text](std::size_t at) { return text[at]; },
        [&](std::size_t start, std::size_t length) { visit(text.substr(start, length)); });
}

}  // namespace

std::u16string DecodeTextFile(std::string_view bytes)
{
    if (StartsWith(bytes, "\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    if (StartsWith(bytes, "\xEF\xBB\xBF")) return Utf8ToUtf16(bytes.substr(3));
    return AnsiToUtf16(bytes);
}

std::vector<std::u16string> SplitLines(std::u16string_view text, TLineBreaks breaks)
{
    std::vector<std::u16string> lines;
    ForEachLineOf(text, breaks, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

void ForEachTextLine(std::string_view bytes, TLineBreaks breaks,
                     const std::function<void(std::u16string_view line)>& visit)
{
    if (!kLittleEndian || !StartsWith(bytes, "\xFF\xFE")) {
        ForEachLineOf(DecodeTextFile(bytes), breaks, visit);
        return;
    }
    const std::string_view units = bytes.substr(2);
    std::u16string line;  // each line's units in turn: one allocation for the whole file
    SplitUnits(
        units.size() / 2, breaks,
        [units](std::size_t at) {
            return static_cast<char16_t>(static_cast<unsigned char>(units[2 * at]) |
                                         (static_cast<unsigned char>(units[2 * at + 1]) << 8));
        },
        [&](std::size_t start, std::size_t length) {
            line.resize(length);
            std::memcpy(line.data(), units.data() + 2 * start, 2 * length);
            visit(line);
        });
}

std::vector<std::u16string> DecodeTextLines(std::string_view bytes)
{
    std::vector<std::u16string> lines;
    ForEachTextLine(bytes, TLineBreaks::Loose, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string EncodeUtf16LeLines(const std::vector<std::u16string>& lines)
{
    std::string bytes = "\xFF\xFE";
    std::size_t size = bytes.size();
    for (const std::u16string& line : lines)
        size += (line.size() + 2) * 2;
    bytes.reserve(size);
    if (kLittleEndian) {
        static constexpr char16_t kLineEnd[] = u"\r\n";
        for (const std::u16string& line : lines) {
            bytes.append(reinterpret_cast<const char*>(line.data()), line.size() * 2);
            bytes.append(reinterpret_cast<const char*>(kLineEnd), 4);
        }
        return bytes;
    }
    auto put = [&bytes](char16_t unit) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    };
    for (const std::u16string& line : lines) {
        for (char16_t unit : line)
            put(unit);
        put(u'\r');
        put(u'\n');
    }
    return bytes;
}

}  // namespace tapistro
