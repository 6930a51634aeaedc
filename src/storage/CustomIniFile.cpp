#include "storage/CustomIniFile.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "storage/NumberText.h"
#include "storage/TextConv.h"

namespace tapistro {
namespace {

// Empty text and text that does not convert give the default.
double ReadParsed(const TCustomIniFileW& ini, std::u16string_view section, std::u16string_view key, double defaultValue,
                  std::optional<double> (*parse)(std::u16string_view))
{
    const std::u16string text = ini.ReadText(section, key, u"");
    if (text.empty()) return defaultValue;
    return parse(text).value_or(defaultValue);
}

std::vector<std::uint8_t> RemainingBytes(TStream& stream)
{
    const std::int64_t count = stream.Size() - stream.Position();
    if (count <= 0) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace

std::int32_t TCustomIniFileW::ReadNumber(std::u16string_view section, std::u16string_view key,
                                         std::int32_t defaultValue) const
{
    return ParseNumberValue(ReadText(section, key, u"")).value_or(defaultValue);
}

void TCustomIniFileW::WriteNumber(std::u16string_view section, std::u16string_view key, std::int32_t value)
{
    WriteText(section, key, FormatNumber(value));
}

bool TCustomIniFileW::ReadFlag(std::u16string_view section, std::u16string_view key, bool defaultValue) const
{
    return ReadNumber(section, key, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFileW::WriteFlag(std::u16string_view section, std::u16string_view key, bool value)
{
    WriteText(section, key, value ? u"1" : u"0");
}

std::int32_t TCustomIniFileW::ReadBlob(std::u16string_view section, std::u16string_view key, TStream& stream) const
{
    const std::u16string text = ReadText(section, key, u"");
    if (text.empty()) return 0;
    const std::size_t count = text.size() / 2;
    auto* memory = dynamic_cast<TMemoryStream*>(&stream);
    TMemoryStream temporary;
    TMemoryStream& working = memory ? *memory : temporary;
    const std::int64_t start = working.Position();
    const auto grown = static_cast<std::int64_t>(count);
    working.SetSize(std::max(working.Size(), start) + grown);
    HexToBytes(text, working.Memory() + start, count);
    working.SetPosition(start);
    if (!memory) stream.Write(temporary.Memory(), count);
    return static_cast<std::int32_t>(working.Size() - start);
}

void TCustomIniFileW::WriteBlob(std::u16string_view section, std::u16string_view key, TStream& stream)
{
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
        const std::int64_t start = memory->Position();
        const std::int64_t count = memory->Size() - start;
        WriteText(section, key,
                  count > 0 ? BytesToHex(memory->Memory() + start, static_cast<std::size_t>(count)) : u"");
        return;
    }
    const std::vector<std::uint8_t> bytes = RemainingBytes(stream);
    WriteText(section, key, BytesToHex(bytes.data(), bytes.size()));
}

TDateTime TCustomIniFileW::ReadDateValue(std::u16string_view section, std::u16string_view key,
                                         TDateTime defaultValue) const
{
    return ReadParsed(*this, section, key, defaultValue, ParseDate);
}

TDateTime TCustomIniFileW::ReadDateTimeValue(std::u16string_view section, std::u16string_view key,
                                             TDateTime defaultValue) const
{
    return ReadParsed(*this, section, key, defaultValue, ParseDateTime);
}

double TCustomIniFileW::ReadFloatValue(std::u16string_view section, std::u16string_view key, double defaultValue) const
{
    return ReadParsed(*this, section, key, defaultValue, ParseFloat);
}

TDateTime TCustomIniFileW::ReadTimeValue(std::u16string_view section, std::u16string_view key,
                                         TDateTime defaultValue) const
{
    return ReadParsed(*this, section, key, defaultValue, ParseTime);
}

void TCustomIniFileW::WriteDateValue(std::u16string_view section, std::u16string_view key, TDateTime value)
{
    WriteText(section, key, FormatDate(value));
}

void TCustomIniFileW::WriteDateTimeValue(std::u16string_view section, std::u16string_view key, TDateTime value)
{
    WriteText(section, key, FormatDateTime(value));
}

void TCustomIniFileW::WriteFloatValue(std::u16string_view section, std::u16string_view key, double value)
{
    WriteText(section, key, FormatFloat(value));
}

void TCustomIniFileW::WriteTimeValue(std::u16string_view section, std::u16string_view key, TDateTime value)
{
    WriteText(section, key, FormatTime(value));
}

bool TCustomIniFileW::HasKey(std::u16string_view section, std::u16string_view key) const
{
    TWideStringList keys;
    ListKeys(section, keys);
    for (int i = 0; i < keys.Count(); ++i) {
        if (SameText(keys[i], key)) return true;
    }
    return false;
}

}  // namespace tapistro
