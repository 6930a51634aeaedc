// The compact form in which big texts are held in memory (the settings document, a line
// per picture): UTF-8, except that a lone UTF-16 surrogate is written as the 3-byte form
// of its own code unit (the form known as WTF-8), so any UTF-16 text - a file name with a
// stray surrogate included - comes back unit for unit. A surrogate pair is one 4-byte
// character, as in UTF-8. ASCII text is its own bytes, about half its UTF-16 size, and no
// byte of a non-ASCII character is ASCII, so ASCII syntax (= ; [ ]) can be found in the
// bytes directly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tapistro {

// The size in bytes of the text's WTF-8 form.
std::size_t Wtf8Size(std::u16string_view text) noexcept;
// Writes the text's WTF-8 form, Wtf8Size(text) bytes, at `out`; returns its end.
char* WriteWtf8(std::u16string_view text, char* out) noexcept;

// Adds the text's WTF-8 form to a std::string or std::vector<char>. Texts added one after
// another make one text's form only where they meet at an ASCII character (a surrogate
// pair cut in two would stay two lone surrogates).
template <typename Bytes>
void AppendWtf8(Bytes& bytes, std::u16string_view text)
{
    const std::size_t at = bytes.size();
    bytes.resize(at + Wtf8Size(text));
    WriteWtf8(text, bytes.data() + at);
}
std::string ToWtf8(std::u16string_view text);

// WTF-8 bytes (as WriteWtf8 makes them) back to UTF-16, after what `text` holds.
void AppendFromWtf8(std::u16string& text, std::string_view bytes);
std::u16string FromWtf8(std::string_view bytes);

// WTF-8 bytes as UTF-16 LE, at `out`, which has room for twice as many bytes (no
// character takes more); returns the end.
char* WriteUtf16LeFromWtf8(std::string_view bytes, char* out) noexcept;

}  // namespace tapistro
