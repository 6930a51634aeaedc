#include "win/Registry.h"

#include <string>

#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

namespace tapistro {

TOwnedRegKey OpenUserKey(std::u16string_view path, REGSAM access)
{
    TOwnedRegKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ToWide(path).c_str(), 0, access, key.Put()) != ERROR_SUCCESS) key.Reset();
    return key;
}

void WriteStringValue(HKEY key, std::u16string_view name, std::u16string_view data)
{
    const std::wstring wideData = ToWide(data);
    const DWORD byteCount = static_cast<DWORD>((wideData.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(key, ToWide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wideData.c_str()),
                       byteCount) != ERROR_SUCCESS)
        throw EWideError(u"Failed to set data for '" + std::u16string(name) + u"'");
}

}  // namespace tapistro
