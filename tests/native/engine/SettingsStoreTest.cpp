// settings.ini kept in memory between the program's own reads and writes: every write
// still takes the file as it is on the disk, so another writer's change is never lost.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "engine/SettingsStore.h"
#include "storage/FileIO.h"

namespace tapistro {
namespace {

std::string Text(const TIniDocument& settings, std::u16string_view key)
{
    return Utf16ToUtf8(ReadText(settings, u"Main", key, u"?"));
}

TEST(SettingsStoreWithCache, ReadsAndWritesSeeEveryOtherWriter)
{
    const std::u16string path = test::ScratchPath("cached settings.ini");
    RemoveFileQuietly(path);
    TSettingsCache cache;
    const TSettingsStore store(path, &cache);
    EXPECT_EQ(Text(*store.Read(), u"A"), "?") << "no file reads as an empty one";
    store.WriteText(u"Main", u"A", u"1");
    store.WriteText(u"Main", u"B", u"2");
    EXPECT_EQ(Text(*store.Read(), u"B"), "2");

    // Another writer replaces the file (a new file), and a hand edit rewrites it in place.
    TSettingsStore(path).WriteText(u"Main", u"Other", u"theirs");
    EXPECT_EQ(Text(*store.Read(), u"Other"), "theirs");
    TIniDocument edited = TIniDocument::FromBytes(ReadFileBytes(path));
    edited.SetValue(u"Main", u"Hand", u"edited by hand");
    WriteFileBytes(path, edited.ToBytes());
    store.WriteText(u"Main", u"A", u"3");

    const TIniDocument onDisk = *TSettingsStore(path).Read();
    EXPECT_EQ(Text(onDisk, u"A"), "3");
    EXPECT_EQ(Text(onDisk, u"B"), "2");
    EXPECT_EQ(Text(onDisk, u"Other"), "theirs");
    EXPECT_EQ(Text(onDisk, u"Hand"), "edited by hand");
    EXPECT_EQ(store.Read()->Lines(), onDisk.Lines());
    const std::shared_ptr<const TIniDocument> held = store.Read();
    store.WriteText(u"Main", u"A", u"4");
    EXPECT_EQ(Text(*held, u"A"), "3") << "what a reader holds stays as it read it";
    EXPECT_EQ(Text(*store.Read(), u"A"), "4");

    RemoveFileQuietly(path);
    EXPECT_EQ(Text(*store.Read(), u"A"), "?") << "a file deleted meanwhile is not read from memory";
}

}  // namespace
}  // namespace tapistro
