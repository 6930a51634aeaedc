#include "storage/StorageErrors.h"

#include "storage/TextConv.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tapistro {

EWideError::EWideError(std::u16string message) : std::runtime_error(Utf16ToUtf8(message)), message_(std::move(message))
{
}

std::u16string FileError(std::u16string_view what, std::u16string_view path, std::u16string_view reason)
{
    std::u16string message(what);
    message += u" \"";
    message += path;
    message += u"\". ";
    message += reason;
    return message;
}

std::u16string ErrnoMessage(int code)
{
    return Utf8ToUtf16(std::strerror(code));
}

#ifdef _WIN32
std::u16string SystemMessage(unsigned long code)
{
    wchar_t* buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return FromWide(text);
}
#endif

}  // namespace tapistro
