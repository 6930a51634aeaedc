// settings.ini kept in memory between the program's own reads and writes: every write
// still takes the file as it is on the disk, so another writer's change is never lost.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <vector>

#include "TestFiles.h"
#include "TestThreads.h"
#include "ThreadStarts.h"
#include "engine/settings/SettingsStore.h"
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

// The writer behind runs only while a change waits or is written, and the next change starts
// another: a program left alone holds no thread for its settings.
TEST(SettingsStoreWritingBehind, AWriterRunsOnlyWhileAChangeWaitsOrIsWritten)
{
    const std::u16string path = test::ScratchPath("settings written behind, then idle.ini");
    RemoveFileQuietly(path);
    const int idle = test::ThreadsOfThisProcess();
    TSettingsCache cache;
    cache.WriteBehind(0, {});
    const TSettingsStore store(path, &cache);
    for (int step = 1; step <= 2; ++step) {
        store.WriteNumber(u"Main", u"Step", step);
        store.Flush();
        EXPECT_TRUE(test::ThreadsComeBackTo(idle)) << "after change " << step;
    }
    EXPECT_EQ(Text(*TSettingsStore(path).Read(), u"Step"), "2");
}

// Another writer's change to the file in place, as an editor saves it; gives the bytes.
std::string EditByHand(const std::u16string& path, const std::function<void(TIniDocument&)>& edit)
{
    TIniDocument document = TIniDocument::FromBytes(ReadFileBytes(path));
    edit(document);
    const std::string bytes = document.ToBytes();
    WriteFileBytes(path, bytes);
    return bytes;
}

// A hand edit saved while a change waits to be written is kept, and the change is on the
// disk too: the change is made again on the file as it is then, and the kept document is
// that file. The edit lands before the writer looks at the file, or once the writer's new
// file is on the disk, just before it would replace settings.ini (with a big file that
// write takes long). A change may also be made while the first is being written: it was
// made on the document without the hand edit, so its write makes it again as well.
TEST(SettingsStoreWritingBehind, AHandEditMadeWhileAChangeWaitsIsKept)
{
    enum class TEditLands { BeforeTheWrite, BeforeTheReplacement };
    for (const TEditLands lands : {TEditLands::BeforeTheWrite, TEditLands::BeforeTheReplacement}) {
        for (const bool changeDuringWrite : {false, true}) {
            const std::string when =
                std::string(lands == TEditLands::BeforeTheWrite ? "before the write" : "before the replacement") +
                (changeDuringWrite ? ", a change meanwhile" : "");
            const std::u16string path = test::ScratchPath("settings edited by hand meanwhile.ini");
            RemoveFileQuietly(path);
            TSettingsCache cache;
            cache.WriteBehind(0, [] { ADD_FAILURE() << "a write failed"; });
            const TSettingsStore store(path, &cache);
            store.WriteText(u"Main", u"A", u"1");
            store.Flush();
            int writes = 0;
            const auto handEdit = [&] {
                if (++writes != 1) return;
                EditByHand(path,
                           [](TIniDocument& settings) { settings.SetValue(u"Main", u"Hand", u"edited by hand"); });
                if (changeDuringWrite) store.WriteText(u"Main", u"B", u"2");
            };
            if (lands == TEditLands::BeforeTheWrite)
                cache.BeforeEachWrite(handEdit);
            else
                cache.BeforeEachReplace(handEdit);
            store.WriteText(u"Main", u"A", u"3");
            store.Flush();

            const TIniDocument onDisk = *TSettingsStore(path).Read();
            EXPECT_EQ(Text(onDisk, u"Hand"), "edited by hand") << when;
            EXPECT_EQ(Text(onDisk, u"A"), "3") << when;
            EXPECT_EQ(Text(onDisk, u"B"), changeDuringWrite ? "2" : "?") << when;
            const std::shared_ptr<const TIniDocument> kept = store.KeptDocument();
            ASSERT_TRUE(kept) << when;
            EXPECT_EQ(kept->Lines(), onDisk.Lines()) << when;
        }
    }
}

// Made again on a file changed meanwhile, a change gives the file it would have given had
// it been made on that file: a removal of many keys, an add of many after the section's
// last line, a removal of a key the hand edit wrote in other letters, a new section.
TEST(SettingsStoreWritingBehind, RemovalsAndABigAddAreMadeAgainAsOnTheChangedFile)
{
    const std::u16string path = test::ScratchPath("settings with a big change.ini");
    RemoveFileQuietly(path);
    TSettingsCache cache;
    cache.WriteBehind(0, [] { ADD_FAILURE() << "a write failed"; });
    const TSettingsStore store(path, &cache);
    store.Update([](TIniDocument& settings) {
        std::vector<TIniPair> pictures;
        for (int id = 1; id <= 2000; ++id)
            pictures.push_back({FormatNumber(id), u"C:\\old\\" + FormatNumber(id) + u".jpg"});
        settings.SetValue(u"Main", u"LastID", u"2000");
        settings.AppendPairs(u"Files", pictures);
        settings.SetValue(u"Other", u"Key", u"1");
    });
    store.Flush();

    std::string handEdited;
    cache.BeforeEachWrite([&] {
        handEdited = EditByHand(path, [](TIniDocument& settings) {
            settings.SetValue(u"Files", u"8", u"C:\\renamed by hand.jpg");
            settings.AppendPairs(u"Files", {{u"; added by hand", u""}, {u"9000", u"C:\\by hand.png"}});
            settings.SetValue(u"Main", u"OBSOLETE", u"x");
            settings.RemoveKey(u"Other", u"Key");
        });
    });
    const auto change = [](TIniDocument& settings) {
        settings.RemoveKeys(u"Files", [](std::u16string_view key) {
            const std::optional<std::int32_t> id = ParseNumberValue(key);
            return id && *id % 2 == 1;
        });
        std::vector<TIniPair> pictures;
        for (int id = 2001; id <= 5000; ++id)
            pictures.push_back({FormatNumber(id), u"C:\\new\\" + FormatNumber(id) + u".jpg"});
        settings.AppendPairs(u"Files", pictures);
        settings.SetValue(u"Main", u"LastID", u"5000");
        settings.RemoveKey(u"Main", u"Obsolete");
        settings.SetValue(u"New", u"Key", u"2");
    };
    store.Update(change);
    store.Flush();

    ASSERT_FALSE(handEdited.empty());
    TIniDocument expected = TIniDocument::FromBytes(handEdited);
    change(expected);
    EXPECT_EQ(TSettingsStore(path).Read()->Lines(), expected.Lines());
    EXPECT_EQ(store.Read()->Lines(), expected.Lines());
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

// The writer's thread cannot be made once (the system has none to give): that change is
// written by the call that made it, and the next ones behind as usual, Flush included.
TEST(SettingsStoreWritingBehind, AWriterWhoseThreadCannotBeMadeStillSaves)
{
    const std::u16string path = test::ScratchPath("settings with no thread to write them.ini");
    RemoveFileQuietly(path);
    test::TFailingThreadStarts starts(1);
    TSettingsCache cache(starts.Starter());
    cache.WriteBehind(0, [] { ADD_FAILURE() << "a write failed"; });
    const TSettingsStore store(path, &cache);
    ASSERT_NO_THROW(store.WriteText(u"Main", u"A", u"1"));
    EXPECT_EQ(Text(*TSettingsStore(path).Read(), u"A"), "1") << "written before the call returned";

    store.WriteText(u"Main", u"B", u"2");
    store.Flush();
    const TIniDocument onDisk = *TSettingsStore(path).Read();
    EXPECT_EQ(Text(onDisk, u"A"), "1");
    EXPECT_EQ(Text(onDisk, u"B"), "2");
    EXPECT_EQ(store.Read()->Lines(), onDisk.Lines());
}

}  // namespace
}  // namespace tapistro
