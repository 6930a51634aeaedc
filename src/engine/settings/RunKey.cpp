/*
 * Writes, deletes and reads the program's start-up value in the user's registry. Each function
 * opens the Run key anew with only the access it needs, and the owning handle lives until the
 * function returns.
 */
#include <windows.h>

#include "engine/settings/RunEntry.h"
#include "storage/TextConv.h"
#include "win/Registry.h"

namespace tapistro {

bool WriteRunEntry(std::u16string_view command)
{
    TOwnedRegKey run = OpenUserKey(kRunKeyPath, KEY_SET_VALUE);
    if (!run) return false;
    WriteStringValue(run.Get(), kRunValueName, command);
    return true;
}

void DeleteRunEntry()
{
    if (TOwnedRegKey run = OpenUserKey(kRunKeyPath, KEY_SET_VALUE))
        RegDeleteValueW(run.Get(), ToWide(kRunValueName).c_str());
}

std::optional<std::u16string> ReadRunEntry()
{
    TOwnedRegKey run = OpenUserKey(kRunKeyPath, KEY_QUERY_VALUE);
    if (!run) return std::nullopt;
    const std::wstring name = ToWide(kRunValueName);
    DWORD type = 0;
    DWORD byteCount = 0;
    // This first call passes no buffer and so gets only the type and the size in bytes.
    if (RegQueryValueExW(run.Get(), name.c_str(), nullptr, &type, nullptr, &byteCount) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    // One character more than stored, since registry text may lack its closing null; wcsnlen below
    // then cuts at the first null.
    std::wstring data(byteCount / sizeof(wchar_t) + 1, L'\0');
    byteCount = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegQueryValueExW(run.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &byteCount) !=
        ERROR_SUCCESS)
        return std::nullopt;
    data.resize(wcsnlen(data.c_str(), data.size()));
    return FromWide(data);
}

}  // namespace tapistro
