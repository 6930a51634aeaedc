#include "engine/ProfileSection.h"

#include <windows.h>

#include "storage/IniFile.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

namespace tapistro {

namespace {

// The section as the system gives it: NUL-ended lines, then one more NUL.
std::wstring ReadSectionBlock(const std::wstring& path, const std::wstring& section)
{
    DWORD capacity = 32768;
    for (;;) {
        std::wstring buffer(capacity, L'\0');
        const DWORD copied = GetPrivateProfileSectionW(section.c_str(), buffer.data(), capacity, path.c_str());
        // A list that did not fit comes back as capacity - 2.
        if (copied + 2 < capacity) {
            buffer.resize(copied);
            return buffer;
        }
        capacity *= 2;
    }
}

}  // namespace

std::vector<TStoredPair> ReadIniSection(const std::u16string& iniPath, std::u16string_view section)
{
    const std::wstring block = ReadSectionBlock(ToWide(iniPath), ToWide(section));
    std::vector<TStoredPair> pairs;
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find(L'\0', start);
        if (end == std::wstring::npos)
            end = block.size();
        const std::wstring_view line(block.data() + start, end - start);
        const std::size_t equals = line.find(L'=');
        if (equals != std::wstring_view::npos)
            pairs.push_back({FromWide(line.substr(0, equals)), FromWide(line.substr(equals + 1))});
        start = end + 1;
    }
    return pairs;
}

void ReplaceIniSection(const std::u16string& iniPath, std::u16string_view section,
                         const std::vector<TStoredPair>& pairs)
{
    std::u16string block;
    for (const TStoredPair& pair : pairs) {
        block += pair.Key;
        block += u'=';
        block += pair.Value;
        block += u'\0';
    }
    block += u'\0';
    EnsureIniFile(iniPath);
    const std::wstring path = ToWide(iniPath);
    if (!WritePrivateProfileSectionW(ToWide(section).c_str(), ToWide(block).c_str(), path.c_str()))
        throw EIniFileWException(u"Unable to write to " + iniPath);
}

}  // namespace tapistro
