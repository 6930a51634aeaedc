// Text conversions of the whole program. Text lives in UTF-16 (std::u16string);
// this is the one place where it meets UTF-8, wchar_t and single-byte code pages.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tapistro {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; each malformed sequence becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);

// Windows-1252 bytes to UTF-16 (the five unassigned bytes map to the same code points,
// as the system's converter does).
std::u16string Windows1252ToUtf16(std::string_view bytes);

// Bytes in the system's ANSI code page: CP_ACP on Windows, Windows-1252 elsewhere.
std::u16string AnsiToUtf16(std::string_view bytes);

// Case folding of names: only the letters a-z change (to A-Z), on the wide text, so
// names in other scripts keep their identity.
std::u16string FoldCase(std::u16string_view text);

// The text without the blanks and tabs at its ends.
std::u16string_view Trimmed(std::u16string_view text);
bool SameText(std::u16string_view left, std::u16string_view right);

// The message of an exception as wide text (the wide message of our own errors,
// otherwise what() read as UTF-8).
std::u16string ErrorText(const std::exception& error);

#ifdef _WIN32
std::wstring ToWide(std::u16string_view text);
std::u16string FromWide(std::wstring_view text);

// The text as a NUL-ended wide string for a system call, without a copy: on Windows
// wchar_t is the UTF-16 code unit. Valid as long as `text` is.
inline const wchar_t* AsWide(const std::u16string& text) noexcept
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t must be a UTF-16 code unit");
    return reinterpret_cast<const wchar_t*>(text.c_str());
}
#endif

}  // namespace tapistro
