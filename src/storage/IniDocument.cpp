#include "storage/IniDocument.h"

#include <algorithm>

#include "storage/TextConv.h"
#include "storage/TextLines.h"

namespace tapistro {
namespace {

// The name of a "[name]" line, or nothing for any other line.
std::optional<std::u16string_view> SectionName(std::u16string_view line)
{
    const std::u16string_view text = Trimmed(line);
    if (text.size() < 2 || text.front() != u'[') return std::nullopt;
    const std::size_t close = text.find(u']');
    if (close == std::u16string_view::npos) return std::nullopt;
    return Trimmed(text.substr(1, close - 1));
}

// Where "=" stands on a key's line, or nothing for a comment or a line without one.
std::optional<std::size_t> EqualsOf(std::u16string_view line)
{
    const std::u16string_view text = Trimmed(line);
    if (text.empty() || text.front() == u';') return std::nullopt;
    const std::size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) return std::nullopt;
    return equals;
}

std::u16string PairLine(const TIniPair& pair)
{
    return pair.Key + u"=" + pair.Value;
}

}  // namespace

TIniDocument TIniDocument::FromBytes(std::string_view bytes)
{
    TIniDocument document;
    document.lines_ = DecodeTextLines(bytes);
    return document;
}

std::string TIniDocument::ToBytes() const
{
    return EncodeUtf16LeLines(lines_);
}

std::optional<TIniDocument::TSpan> TIniDocument::FindSection(std::u16string_view section) const
{
    const std::u16string_view wanted = Trimmed(section);
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        const std::optional<std::u16string_view> name = SectionName(lines_[line]);
        if (!name || !SameText(*name, wanted)) continue;
        std::size_t end = line + 1;
        while (end < lines_.size() && !SectionName(lines_[end]))
            ++end;
        return TSpan{line, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> TIniDocument::FindKey(const TSpan& span, std::u16string_view key) const
{
    const std::u16string_view wanted = Trimmed(key);
    for (std::size_t line = span.Header + 1; line < span.End; ++line) {
        const std::optional<std::size_t> equals = EqualsOf(lines_[line]);
        if (equals && SameText(Trimmed(std::u16string_view(lines_[line]).substr(0, *equals)), wanted)) return line;
    }
    return std::nullopt;
}

std::optional<std::u16string> TIniDocument::Value(std::u16string_view section, std::u16string_view key) const
{
    const std::optional<TSpan> span = FindSection(section);
    if (!span) return std::nullopt;
    const std::optional<std::size_t> line = FindKey(*span, key);
    if (!line) return std::nullopt;
    const std::u16string_view text(lines_[*line]);
    std::u16string_view value = Trimmed(text.substr(*EqualsOf(text) + 1));
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') value = value.substr(1, value.size() - 2);
    return std::u16string(value);
}

std::vector<TIniPair> TIniDocument::Pairs(std::u16string_view section) const
{
    std::vector<TIniPair> pairs;
    const std::optional<TSpan> span = FindSection(section);
    if (!span) return pairs;
    for (std::size_t line = span->Header + 1; line < span->End; ++line) {
        const std::u16string_view text(lines_[line]);
        const std::optional<std::size_t> equals = EqualsOf(text);
        if (!equals) continue;
        pairs.push_back(
            {std::u16string(Trimmed(text.substr(0, *equals))), std::u16string(Trimmed(text.substr(*equals + 1)))});
    }
    return pairs;
}

void TIniDocument::ForEachPair(
    std::u16string_view section, const std::function<void(std::u16string_view key, std::u16string_view value)>& pair) const
{
    const std::optional<TSpan> span = FindSection(section);
    if (!span) return;
    for (std::size_t line = span->Header + 1; line < span->End; ++line) {
        const std::u16string_view text(lines_[line]);
        const std::optional<std::size_t> equals = EqualsOf(text);
        if (equals) pair(Trimmed(text.substr(0, *equals)), Trimmed(text.substr(*equals + 1)));
    }
}

std::size_t TIniDocument::InsertionPoint(std::u16string_view section)
{
    if (const std::optional<TSpan> span = FindSection(section)) {
        std::size_t point = span->End;
        while (point > span->Header + 1 && Trimmed(lines_[point - 1]).empty())
            --point;
        return point;
    }
    lines_.push_back(u"[" + std::u16string(Trimmed(section)) + u"]");
    return lines_.size();
}

void TIniDocument::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    if (const std::optional<TSpan> span = FindSection(section)) {
        if (const std::optional<std::size_t> line = FindKey(*span, key)) {
            std::u16string& text = lines_[*line];
            text.resize(*EqualsOf(text) + 1);
            text += value;
            return;
        }
    }
    const std::size_t point = InsertionPoint(section);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(point),
                  PairLine({std::u16string(Trimmed(key)), std::u16string(value)}));
}

void TIniDocument::RemoveKey(std::u16string_view section, std::u16string_view key)
{
    const std::optional<TSpan> span = FindSection(section);
    if (!span) return;
    if (const std::optional<std::size_t> line = FindKey(*span, key))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
}

void TIniDocument::RemoveKeys(std::u16string_view section, const std::function<bool(std::u16string_view key)>& which)
{
    const std::optional<TSpan> span = FindSection(section);
    if (!span) return;
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(span->Header + 1);
    const auto last = lines_.begin() + static_cast<std::ptrdiff_t>(span->End);
    lines_.erase(std::remove_if(first, last,
                                [&](const std::u16string& line) {
                                    const std::optional<std::size_t> equals = EqualsOf(line);
                                    return equals && which(Trimmed(std::u16string_view(line).substr(0, *equals)));
                                }),
                 last);
}

void TIniDocument::AppendPairs(std::u16string_view section, const std::vector<TIniPair>& pairs)
{
    if (pairs.empty()) return;
    const std::size_t point = InsertionPoint(section);
    std::vector<std::u16string> added;
    added.reserve(pairs.size());
    for (const TIniPair& pair : pairs)
        added.push_back(PairLine(pair));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(point), added.begin(), added.end());
}

}  // namespace tapistro
