#include "engine/SettingsStore.h"

#include <utility>

#include "storage/FileIO.h"
#include "storage/NumberText.h"
#include "storage/StorageErrors.h"

namespace tapistro {

std::shared_ptr<const TIniDocument> TSettingsStore::Read() const
{
    if (cache_ && cache_->stamp_ && cache_->stamp_ == FileStampOf(path_)) return cache_->document_;
    std::optional<TFileStamp> stamp;
    auto settings = std::make_shared<TIniDocument>(TakeCurrent(stamp));
    Keep(stamp, settings);
    return settings;
}

// The stamp is taken before the read: a write meanwhile makes the stamp out of date, never
// the document. The kept document is moved out unless a reader still holds it.
TIniDocument TSettingsStore::TakeCurrent(std::optional<TFileStamp>& stamp) const
{
    stamp = FileStampOf(path_);
    if (cache_) {
        const std::shared_ptr<TIniDocument> kept = std::exchange(cache_->document_, nullptr);
        if (std::exchange(cache_->stamp_, std::nullopt) == stamp && stamp && kept)
            return kept.use_count() == 1 ? std::move(*kept) : *kept;
    }
    if (!stamp) return {};
    return TIniDocument::FromBytes(ReadFileBytes(path_));
}

void TSettingsStore::Keep(const std::optional<TFileStamp>& stamp, std::shared_ptr<TIniDocument> document) const
{
    if (!cache_ || !stamp) return;
    cache_->document_ = std::move(document);
    cache_->stamp_ = stamp;
}

void TSettingsStore::Update(const std::function<void(TIniDocument&)>& edit) const
{
    std::optional<TFileStamp> stamp;
    TIniDocument settings;
    try {
        settings = TakeCurrent(stamp);
    } catch (const EFOpenError&) {
        throw EIniFileWException(u"Unable to write to " + path_);
    }
    edit(settings);
    std::optional<TFileStamp> written;
    try {
        written = ReplaceFileWith(path_, [&settings](const auto& put) { settings.WriteBytes(put); });
    } catch (const EFCreateError&) {
        throw EIniFileWException(u"Unable to write to " + path_);
    }
    // Kept only while the file is still the one written: another writer may have come
    // between.
    if (cache_ && written && FileStampOf(path_) == written)
        Keep(written, std::make_shared<TIniDocument>(std::move(settings)));
}

void TSettingsStore::WriteText(std::u16string_view section, std::u16string_view key, std::u16string_view value) const
{
    Update([&](TIniDocument& settings) { settings.SetValue(section, key, value); });
}

void TSettingsStore::WriteNumber(std::u16string_view section, std::u16string_view key, std::int32_t value) const
{
    WriteText(section, key, FormatNumber(value));
}

void TSettingsStore::WriteFlag(std::u16string_view section, std::u16string_view key, bool value) const
{
    WriteText(section, key, value ? u"1" : u"0");
}

void TSettingsStore::SeedIfMissing() const
{
    if (!IsExistingFile(path_)) ReplaceFileBytes(path_, SettingsSeedBytes());
}

std::u16string ReadText(const TIniDocument& settings, const TSettingKey& key)
{
    return ReadText(settings, key.Section, key.Name, key.Missing);
}

std::int32_t ReadNumber(const TIniDocument& settings, const TSettingKey& key)
{
    return ReadNumber(settings, key.Section, key.Name, ParseNumberValue(key.Missing).value_or(0));
}

bool ReadFlag(const TIniDocument& settings, const TSettingKey& key)
{
    return ReadNumber(settings, key) != 0;
}

std::u16string ReadText(const TIniDocument& settings, std::u16string_view section, std::u16string_view key,
                        std::u16string_view defaultText)
{
    return settings.Value(section, key).value_or(std::u16string(defaultText));
}

std::int32_t ReadNumber(const TIniDocument& settings, std::u16string_view section, std::u16string_view key,
                        std::int32_t defaultValue)
{
    const std::optional<std::u16string> text = settings.Value(section, key);
    return text ? ParseNumberValue(*text).value_or(defaultValue) : defaultValue;
}

bool ReadFlag(const TIniDocument& settings, std::u16string_view section, std::u16string_view key, bool defaultValue)
{
    return ReadNumber(settings, section, key, defaultValue ? 1 : 0) != 0;
}

}  // namespace tapistro
