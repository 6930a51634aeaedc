// settings.ini kept in memory between the program's own reads and writes: every write
// still takes the file as it is on the disk, so another writer's change is never lost.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "TestFiles.h"
#include "engine/SettingsStore.h"
#include "storage/FileIO.h"
#include "storage/NumberText.h"
#include "storage/StorageErrors.h"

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

// Written behind, each change is read back at once from the kept document, changes made
// while a write runs go in the next one, and the file ends with every change. A hand edit
// made once the writes are done is kept as before.
TEST(SettingsStoreWritingBehind, ReadsSeeEveryChangeAtOnceAndTheFileGetsThemAll)
{
    const std::u16string path = test::ScratchPath("settings written behind.ini");
    RemoveFileQuietly(path);
    std::atomic<int> failures{0};
    TSettingsCache cache;
    cache.WriteBehind(0, [&] { ++failures; });
    const TSettingsStore store(path, &cache);
    const std::shared_ptr<const TIniDocument> held = store.Read();
    for (int step = 1; step <= 50; ++step) {
        store.WriteNumber(u"Main", u"Step", step);
        store.WriteNumber(u"Main", FormatNumber(step), step);
        ASSERT_EQ(Text(*store.Read(), u"Step"), std::to_string(step)) << "read before its write";
    }
    EXPECT_EQ(Text(*held, u"Step"), "?") << "what a reader holds stays as it read it";
    store.Flush();
    const TIniDocument onDisk = *TSettingsStore(path).Read();
    EXPECT_EQ(Text(onDisk, u"Step"), "50");
    for (int step = 1; step <= 50; ++step)
        EXPECT_EQ(Text(onDisk, FormatNumber(step)), std::to_string(step));
    EXPECT_EQ(store.Read()->Lines(), onDisk.Lines());

    TIniDocument edited = onDisk;
    edited.SetValue(u"Main", u"Hand", u"edited by hand");
    WriteFileBytes(path, edited.ToBytes());
    store.WriteText(u"Main", u"Step", u"last");
    store.Flush();
    const TIniDocument final = *TSettingsStore(path).Read();
    EXPECT_EQ(Text(final, u"Hand"), "edited by hand");
    EXPECT_EQ(Text(final, u"Step"), "last");
    EXPECT_EQ(failures, 0);
}

// A write behind that fails is told once and raised once; what it held is dropped, and the
// settings are the file's again.
TEST(SettingsStoreWritingBehind, AFailedWriteIsToldOnceAndTheFileIsReadAgain)
{
    const std::u16string folder = test::ScratchPath("settings folder made later");
    const std::u16string path = folder + u"/settings.ini";
    std::filesystem::remove_all(std::filesystem::path(Utf16ToUtf8(folder)));
    std::atomic<int> failures{0};
    TSettingsCache cache;
    cache.WriteBehind(0, [&] { ++failures; });
    const TSettingsStore store(path, &cache);
    store.WriteText(u"Main", u"Lost", u"1");  // the folder is not there
    try {
        store.Flush();
        ADD_FAILURE() << "no error";
    } catch (const EIniFileWException& error) {
        EXPECT_EQ(error.Message(), u"Unable to write to " + path);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_NO_THROW(store.Flush()) << "raised once";
    EXPECT_NO_THROW(store.RaiseWriteFailure());
    EXPECT_EQ(Text(*store.Read(), u"Lost"), "?");

    std::filesystem::create_directories(std::filesystem::path(Utf16ToUtf8(folder)));
    store.WriteText(u"Main", u"Kept", u"2");
    store.Flush();
    const TIniDocument onDisk = *TSettingsStore(path).Read();
    EXPECT_EQ(Text(onDisk, u"Kept"), "2");
    EXPECT_EQ(Text(onDisk, u"Lost"), "?");
    EXPECT_EQ(failures, 1);
}

// Below the size given, a write is made by the call, and its failure raised by it.
TEST(SettingsStoreWritingBehind, ASmallFileIsWrittenByTheCall)
{
    const std::u16string path = test::ScratchPath("no such folder/settings.ini");
    TSettingsCache cache;
    cache.WriteBehind(1 << 20, [] { ADD_FAILURE() << "told behind"; });
    const TSettingsStore store(path, &cache);
    EXPECT_THROW(store.WriteText(u"Main", u"A", u"1"), EIniFileWException);
}

}  // namespace
}  // namespace tapistro
