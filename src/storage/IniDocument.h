// An INI file's text edited in place, a line at a time: every line the program does not
// change stays exactly as it was (comments, blank lines, lines without "=", the padding
// before "=", the order), so a hand edit survives the program's writes. Names match as
// the profile functions match them: blanks around them ignored, A to Z in either case.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/CustomIniFile.h"

namespace tapistro {

class TIniDocument {
public:
    TIniDocument() = default;
    // Text in any of the encodings a text file may come in (storage/TextLines.h).
    static TIniDocument FromBytes(std::string_view bytes);
    // FF FE, then every line in UTF-16 LE followed by CR LF.
    std::string ToBytes() const;

    const std::vector<std::u16string>& Lines() const noexcept { return lines_; }

    // The value of the first line of the key in the first section of that name, without
    // one pair of enclosing double quotes, as the profile functions read it.
    std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;
    // Every "key=value" line of the section, in file order, values as they stand.
    std::vector<TIniPair> Pairs(std::u16string_view section) const;
    // The same pairs handed one at a time, as views valid during the call only.
    void ForEachPair(std::u16string_view section,
                     const std::function<void(std::u16string_view key, std::u16string_view value)>& pair) const;

    // Replaces the value after "=" on the key's line, keeping what stands before it; a
    // new key goes after the section's last line that is not blank, a new section at
    // the end of the text.
    void SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    void RemoveKey(std::u16string_view section, std::u16string_view key);
    // Removes, in one pass, every "key=value" line of the section whose key (blanks
    // around it ignored) the predicate names.
    void RemoveKeys(std::u16string_view section, const std::function<bool(std::u16string_view key)>& which);
    // New "key=value" lines after the section's last line that is not blank, in one pass
    // (the keys are not looked up: the caller knows they are new).
    void AppendPairs(std::u16string_view section, const std::vector<TIniPair>& pairs);

private:
    struct TSpan {
        std::size_t Header;  // the "[name]" line
        std::size_t End;     // one past the section's last line
    };
    std::optional<TSpan> FindSection(std::u16string_view section) const;
    std::optional<std::size_t> FindKey(const TSpan& span, std::u16string_view key) const;
    // Where new lines of the section go; creates the section when it is missing.
    std::size_t InsertionPoint(std::u16string_view section);

    std::vector<std::u16string> lines_;
};

}  // namespace tapistro
