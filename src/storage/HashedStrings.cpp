#include "storage/HashedStrings.h"

#include "storage/TextConv.h"

namespace tapistro {

TStringHashW::TStringHashW(std::size_t bucketCount) : Buckets(bucketCount == 0 ? 1 : bucketCount) {}

TStringHashW::~TStringHashW()
{
    DropEntries();
}

std::uint32_t TStringHashW::HashCode(std::u16string_view text) const
{
    std::uint32_t hash = 0;
    for (char16_t unit : text) {
        hash = (hash << 2) | (hash >> 30);
        hash ^= unit;
    }
    return hash;
}

std::size_t TStringHashW::BucketOf(std::u16string_view key) const
{
    return HashCode(key) % Buckets.size();
}

void TStringHashW::AddEntry(std::u16string_view key, std::int32_t value)
{
    auto item = std::make_unique<THashItemW>();
    item->Key = std::u16string(key);
    item->Value = value;
    std::unique_ptr<THashItemW>& head = Buckets[BucketOf(key)];
    item->Next = std::move(head);
    head = std::move(item);
}

std::unique_ptr<THashItemW>& TStringHashW::FindEntry(std::u16string_view key)
{
    std::unique_ptr<THashItemW>* link = &Buckets[BucketOf(key)];
    while (*link && (*link)->Key != key)
        link = &(*link)->Next;
    return *link;
}

std::int32_t TStringHashW::LookUp(std::u16string_view key) const
{
    for (const THashItemW* item = Buckets[BucketOf(key)].get(); item; item = item->Next.get()) {
        if (item->Key == key) return item->Value;
    }
    return -1;
}

void TStringHashW::DropEntries()
{
    // Unlinks one entry at a time, so a long chain is not freed by deep recursion.
    for (std::unique_ptr<THashItemW>& head : Buckets) {
        while (head)
            head = std::move(head->Next);
    }
}

std::u16string THashedStringListW::KeyOf(std::u16string_view text) const
{
    return MatchCase() ? std::u16string(text) : FoldCase(text);
}

int THashedStringListW::FindLine(std::u16string_view text) const
{
    if (!ValueHashValid) RebuildValueHash();
    return ValueHash->LookUp(KeyOf(text));
}

int THashedStringListW::FindName(std::u16string_view name) const
{
    if (!NameHashValid) RebuildNameHash();
    return NameHash->LookUp(KeyOf(name));
}

void THashedStringListW::ListChanged()
{
    TWideStringList::ListChanged();
    ValueHashValid = false;
    NameHashValid = false;
}

void THashedStringListW::RebuildValueHash() const
{
    if (ValueHash) {
        ValueHash->DropEntries();
    } else {
        ValueHash = std::make_unique<TStringHashW>(256);
    }
    for (int i = 0; i < Count(); ++i)
        ValueHash->AddEntry(KeyOf((*this)[i]), i);
    ValueHashValid = true;
}

void THashedStringListW::RebuildNameHash() const
{
    if (NameHash) {
        NameHash->DropEntries();
    } else {
        NameHash = std::make_unique<TStringHashW>(256);
    }
    for (int i = 0; i < Count(); ++i) {
        const std::u16string& line = (*this)[i];
        const auto equals = line.find(u'=');
        if (equals != std::u16string::npos) NameHash->AddEntry(KeyOf(std::u16string_view(line).substr(0, equals)), i);
    }
    NameHashValid = true;
}

}  // namespace tapistro
