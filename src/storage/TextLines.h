// Text files as lines: the encodings a text file may come in, and the UTF-16 form in
// which the program writes them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tapistro {

// FF FE: UTF-16 LE; FE FF: UTF-16 BE; EF BB BF: UTF-8; no mark: the ANSI code page.
// The mark is skipped; with UTF-16 an odd last byte is ignored.
std::u16string DecodeTextFile(std::string_view bytes);

// Where a text's lines end; with either, a final break makes no empty last line.
enum class TLineBreaks {
    // At CR, LF, CR LF or U+2028 (after a break one CR, one LF and one U+2028 are passed
    // over), and a NUL ends the text: how the files the program only reads are read.
    Loose,
    // At CR, LF and CR LF only; U+2028 and NUL are text like any other unit. A file the
    // program rewrites (settings.ini) keeps every line it does not change, unit for unit.
    Strict,
};

std::vector<std::u16string> SplitLines(std::u16string_view text, TLineBreaks breaks = TLineBreaks::Loose);

// The lines of a text file's bytes, as SplitLines(DecodeTextFile(bytes)) gives them; a
// UTF-16 LE file is cut into lines straight from its bytes, without a copy of the whole text.
std::vector<std::u16string> DecodeTextLines(std::string_view bytes);
// The same lines, each handed to `visit` as a view valid only during the call: a big file
// is read without a string per line.
void ForEachTextLine(std::string_view bytes, TLineBreaks breaks,
                     const std::function<void(std::u16string_view line)>& visit);

// FF FE, then every line in UTF-16 LE followed by CR LF.
std::string EncodeUtf16LeLines(const std::vector<std::u16string>& lines);

}  // namespace tapistro
