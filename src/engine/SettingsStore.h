// settings.ini as the program reads and writes it. Every write takes the file as it is
// on the disk at that moment, changes only its own keys and replaces the file in one
// step, so a crash or a full disk never leaves half a file, and a hand edit made while
// the program runs is kept. A read-only file is refused like any write the system
// refuses: "Unable to write to <path>".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SettingsFile.h"
#include "storage/FileIO.h"
#include "storage/IniDocument.h"

namespace tapistro {

// settings.ini as this program last read or wrote it, kept with the file's stamp then:
// while the stamp is the same, the file is not read and parsed again (with a big list it
// is many megabytes). Any other writer, a hand edit too, changes the stamp.
class TSettingsCache {
public:
    TSettingsCache() = default;
    TSettingsCache(const TSettingsCache&) = delete;
    TSettingsCache& operator=(const TSettingsCache&) = delete;

private:
    friend class TSettingsStore;
    std::optional<TFileStamp> stamp_;  // nothing while no document is kept
    std::shared_ptr<TIniDocument> document_;
};

class TSettingsStore {
public:
    // With a cache, which must outlive the store.
    explicit TSettingsStore(std::u16string path, TSettingsCache* cache = nullptr)
        : path_(std::move(path)), cache_(cache)
    {
    }

    const std::u16string& Path() const noexcept { return path_; }

    // The file as it is now; a missing file reads as an empty one. With a cache, the kept
    // document itself: a later write does not change what the caller holds.
    std::shared_ptr<const TIniDocument> Read() const;

    // Changes the file as it is now with `edit` and writes it back in one step.
    void Update(const std::function<void(TIniDocument&)>& edit) const;
    void WriteText(std::u16string_view section, std::u16string_view key, std::u16string_view value) const;
    void WriteNumber(std::u16string_view section, std::u16string_view key, std::int32_t value) const;
    void WriteFlag(std::u16string_view section, std::u16string_view key, bool value) const;
    void Write(const TSettingKey& key, std::u16string_view value) const { WriteText(key.Section, key.Name, value); }
    void WriteNumber(const TSettingKey& key, std::int32_t value) const { WriteNumber(key.Section, key.Name, value); }
    void WriteFlag(const TSettingKey& key, bool value) const { WriteFlag(key.Section, key.Name, value); }

    // Writes the seed when there is no file yet (the first start).
    void SeedIfMissing() const;

private:
    // The file as it is now, with its stamp: the kept document, taken out of the cache,
    // while it is still the file's.
    TIniDocument TakeCurrent(std::optional<TFileStamp>& stamp) const;
    void Keep(const std::optional<TFileStamp>& stamp, std::shared_ptr<TIniDocument> document) const;

    std::u16string path_;
    TSettingsCache* cache_;
};

// Typed reads with defaults, as the program's settings are read: numbers in decimal or
// hex with leading blanks and a sign, "0" false and any other number true.
std::u16string ReadText(const TIniDocument& settings, std::u16string_view section, std::u16string_view key,
                        std::u16string_view defaultText);
std::int32_t ReadNumber(const TIniDocument& settings, std::u16string_view section, std::u16string_view key,
                        std::int32_t defaultValue);
bool ReadFlag(const TIniDocument& settings, std::u16string_view section, std::u16string_view key, bool defaultValue);
// The same for a key of the table, with the table's value for a missing key.
std::u16string ReadText(const TIniDocument& settings, const TSettingKey& key);
std::int32_t ReadNumber(const TIniDocument& settings, const TSettingKey& key);
bool ReadFlag(const TIniDocument& settings, const TSettingKey& key);

}  // namespace tapistro
