#include "storage/IniFile.h"

#include <vector>

#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

namespace tapistro {
namespace {

// Buffers grow from the sizes the profile functions are usually called with up to this
// many code units; a larger answer cannot come from a real INI file.
constexpr std::size_t kValueBufferStart = 2048;
constexpr std::size_t kListBufferStart = 16384;
constexpr std::size_t kBufferLimit = std::size_t{1} << 28;

// The names of a section (or the sections) as the profile functions list them, each
// ended by NUL; the buffer grows until the whole list fits.
std::vector<std::u16string> ReadNameList(const wchar_t* section, const std::wstring& path) {
    std::wstring buffer(kListBufferStart, L'\0');
    DWORD length = 0;
    for (;;) {
        const auto size = static_cast<DWORD>(buffer.size());
        length = GetPrivateProfileStringW(section, nullptr, nullptr, buffer.data(), size, path.c_str());
        if (length + 2 < size || buffer.size() >= kBufferLimit) break;
        buffer.assign(buffer.size() * 2, L'\0');
    }
    std::vector<std::u16string> names;
    std::size_t position = 0;
    while (position < length) {
        std::size_t end = position;
        while (end < length && buffer[end] != L'\0') ++end;
        if (end == position) break;
        names.push_back(FromWide(std::wstring_view(buffer.data() + position, end - position)));
        position = end + 1;
    }
    return names;
}

void FillList(TWideStringList& list, const std::vector<std::u16string>& names) {
    TListUpdate update(list);
    list.Clear();
    for (const std::u16string& name : names) list.Add(name);
}

}  // namespace

void EnsureIniFile(std::u16string_view path) {
    if (HasFile(path)) return;
    try {
        WriteFileBytes(path, "\xFF\xFE");
    } catch (const EFCreateError&) {
        // The write that follows reports the failure.
    }
}

TIniFileW::~TIniFileW() { Flush(); }

std::u16string TIniFileW::ReadText(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view defaultText) const {
    const std::wstring sectionName = ToWide(section);
    const std::wstring keyName = ToWide(key);
    const std::wstring fallback = ToWide(defaultText);
    const std::wstring path = ToWide(FilePath);
    std::wstring buffer(kValueBufferStart, L'\0');
    for (;;) {
        const auto size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetPrivateProfileStringW(sectionName.c_str(), keyName.c_str(), fallback.c_str(),
                                                      buffer.data(), size, path.c_str());
        if (length + 1 < size || buffer.size() >= kBufferLimit) {
            return FromWide(std::wstring_view(buffer.data(), length));
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

void TIniFileW::WriteText(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    EnsureIniFile(FilePath);
    const std::wstring sectionName = ToWide(section);
    const std::wstring keyName = ToWide(key);
    const std::wstring text = ToWide(value);
    if (!WritePrivateProfileStringW(sectionName.c_str(), keyName.c_str(), text.c_str(), ToWide(FilePath).c_str())) {
        throw EIniFileWException(u"Unable to write to " + FilePath);
    }
}

void TIniFileW::ListKeys(std::u16string_view section, TWideStringList& keys) const {
    FillList(keys, ReadNameList(ToWide(section).c_str(), ToWide(FilePath)));
}

void TIniFileW::ListSections(TWideStringList& sections) const {
    FillList(sections, ReadNameList(nullptr, ToWide(FilePath)));
}

void TIniFileW::ListPairs(std::u16string_view section, TWideStringList& pairs) const {
    TWideStringList keys;
    ListKeys(section, keys);
    TListUpdate update(pairs);
    pairs.Clear();
    for (int i = 0; i < keys.Count(); ++i) pairs.Add(keys[i] + u"=" + ReadText(section, keys[i], u""));
}

void TIniFileW::RemoveSection(std::u16string_view section) {
    EnsureIniFile(FilePath);
    if (!WritePrivateProfileStringW(ToWide(section).c_str(), nullptr, nullptr, ToWide(FilePath).c_str())) {
        throw EIniFileWException(u"Unable to write to " + FilePath);
    }
}

void TIniFileW::RemoveKey(std::u16string_view section, std::u16string_view key) {
    EnsureIniFile(FilePath);
    WritePrivateProfileStringW(ToWide(section).c_str(), ToWide(key).c_str(), nullptr, ToWide(FilePath).c_str());
}

void TIniFileW::Flush() { WritePrivateProfileStringW(nullptr, nullptr, nullptr, ToWide(FilePath).c_str()); }

}  // namespace tapistro
