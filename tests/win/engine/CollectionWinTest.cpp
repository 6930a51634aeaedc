/*
 * Runs the engine's add, remove and rebuild calls against real files in a scratch folder, then
 * compares the list in memory with what settings.ini holds. A picture lives in two places: as a
 * numbered key under "Files" and as a row of engine.Files(). AddWallpaperFile writes only the key,
 * so tests that use it call RebuildList before they look at rows, while folder, drop and
 * chosen-file adds show their rows themselves. "LastID" under "Main" is the counter from which new
 * IDs follow, and much of the checking is about when it may move. Tests that need a special
 * starting state write settings.ini by hand first.
 */
#include <set>

#include "EngineFixture.h"
#include "engine/model/Collection.h"
#include "engine/work/FolderScan.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/NumberText.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"
#include "storage/TextLines.h"

namespace tapistro::test {
namespace {

class CollectionTest : public EngineTest {
protected:
    // The base SetUp empties the scratch folder and makes "data", so the seed can only be written
    // after it.
    void SetUp() override
    {
        EngineTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
    }

    // A set forgets order and repeats: a picture listed twice would not show here. Pair it with a
    // check of ListedIDs or of the row count.
    std::set<std::u16string> ListedNames() const
    {
        std::set<std::u16string> names;
        for (const TWallpaperFile& file : engine.Files())
            names.emplace(file.FileName());
        return names;
    }
};

TEST_F(CollectionTest, IDsAreHandedOutOnceAndNeverReused)
{
    const std::u16string a = MakeFile(u"pics\\a.jpg");
    const std::u16string b = MakeFile(u"pics\\b.jpg");
    const std::u16string c = MakeFile(u"pics\\c.jpg");
    engine.AddWallpaperFile(a);
    engine.AddWallpaperFile(b);
    engine.RebuildList();
    // A fresh settings file counts from zero, so the first two adds take 1 and 2.
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(listener.rows, 2u);
    EXPECT_EQ(engine.Files()[1].FullPath(), b);
    EXPECT_EQ(engine.Files()[1].FileName(), u"b.jpg");

    // Removing the row with the highest ID is the telling case: "LastID" stays 2, so the next add
    // takes 3. Counting from the highest key left would hand out 2 again.
    engine.RemoveWallpapers({2});  // the newest one
    engine.AddWallpaperFile(c);
    engine.RebuildList();
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(StoredText(u"Files", u"3"), c);
    EXPECT_EQ(StoredNumber(u"LastID"), 3);
}

TEST_F(CollectionTest, SamePictureIsPathFoldedInAToZOnly)
{
    const std::u16string sea = MakeFile(u"pics\\Sea.jpg");
    const std::u16string lower = MakeFile(u"pics\\\u00E9t\u00E9.jpg");
    // Only the path is built here, and the next line writes the file. On a file system that folds
    // accented letters it lands on the lower-case file, otherwise there are two files.
    const std::u16string upper = Scratch(u"pics\\\u00C9T\u00C9.jpg");
    WriteFileBytes(upper, "x");  // the file system may take it for the lower-case one
    // Both spellings must open, whichever way the file system sees them, because an add of a
    // missing file is skipped and would spoil the count.
    ASSERT_TRUE(HasFile(lower) && HasFile(upper));

    engine.AddWallpaperFile(sea);
    // This differs from the first path in A to Z letters alone, so it is the same picture and
    // takes no ID. The exact repeat after it takes none either.
    engine.AddWallpaperFile(Scratch(u"PICS\\sea.JPG"));
    engine.AddWallpaperFile(sea);
    engine.AddWallpaperFile(lower);
    engine.AddWallpaperFile(upper);
    engine.RebuildList();
    // Five adds give three IDs: Sea.jpg is 1, the lower-case accented name 2 and the upper-case
    // one 3, since accented letters are not folded.
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(StoredNumber(u"LastID"), 3);
    EXPECT_EQ(StoredText(u"Files", u"2"), lower);
    EXPECT_EQ(StoredText(u"Files", u"3"), upper);

    // Adding them again, one by one or by folder, adds nothing and leaves "LastID".
    engine.AddWallpaperFile(Scratch(u"pics\\SEA.JPG"));
    // The folder's own spelling differs as well ("Pics" for "pics"), so the folding has to cover
    // the whole path and not just the file name.
    engine.AddWallpaperFolder(Scratch(u"Pics"));
    engine.RebuildList();
    EXPECT_EQ(ListedIDs().size(), 3u);
    EXPECT_EQ(StoredNumber(u"LastID"), 3);
}

TEST_F(CollectionTest, MissingFilesAndFoldersAreSkipped)
{
    // The whole file is compared, so even a rewritten "LastID" or an added empty section would
    // show.
    const std::string before = SettingsBytes();
    engine.AddWallpaperFile(Scratch(u"pics\\none.jpg"));
    engine.AddWallpaperFolder(Scratch(u"no folder"));
    engine.AddWallpaperFile(u"");
    EXPECT_EQ(SettingsBytes(), before);
    EXPECT_TRUE(engine.Files().empty());
}

TEST_F(CollectionTest, DroppedFolderAddsItsPicturesOnly)
{
    MakeFile(u"drop\\a.jpg");
    MakeFile(u"drop\\B.JPG");
    MakeFile(u"drop\\c.png");
    MakeFile(u"drop\\x.jpeg");
    MakeFile(u"drop\\y.bmp");
    for (const char16_t* name : {u"drop\\w.webp", u"drop\\v.AVIF", u"drop\\i.heic", u"drop\\f.heif", u"drop\\l.jxl",
                                 u"drop\\t.tif", u"drop\\s.TIFF", u"drop\\r.jxr", u"drop\\p.wdp"})
        MakeFile(name);
    const std::u16string hidden = MakeFile(u"drop\\h.gif");
    // Hidden, system and read-only files still count as pictures in a folder add, so h.gif is
    // expected in the list below.
    ASSERT_TRUE(ApplyFileAttributes(hidden, faHidden | faSysFile | faReadOnly));
    MakeFile(u"drop\\notes.txt");
    MakeFile(u"drop\\noextension");
    MakeFile(u"drop\\icon.ico");
    MakeFile(u"drop\\movie.mp4");
    MakeFile(u"drop\\sub\\deep.jpg");
    // A folder whose name ends like a picture's must not be listed. deep.jpg stays out too, as
    // this drop does not go into subfolders.
    MakeFolder(u"drop\\folder.jpg");

    engine.AddDroppedPaths({Scratch(u"drop")});
    EXPECT_EQ(ListedNames(), (std::set<std::u16string>{u"a.jpg", u"B.JPG", u"c.png", u"x.jpeg", u"y.bmp", u"h.gif",
                                                       u"w.webp", u"v.AVIF", u"i.heic", u"f.heif", u"l.jxl", u"t.tif",
                                                       u"s.TIFF", u"r.jxr", u"p.wdp"}));
    // Fifteen names and the unbroken run 1 to 15 together show that no picture was added twice and
    // that the files left out used up no ID.
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(listener.rows, 15u);
    EXPECT_EQ(StoredNumber(u"LastID"), 15);
    // Two calls are the least that can tell the window of a start and an end; the next check makes
    // sure it is not left busy.
    EXPECT_GE(listener.busyCalls, 2);
    EXPECT_FALSE(listener.busy);
    EXPECT_EQ(StoredText(u"Main", u"LastDir"), u"<missing>");  // a drop does not change it
}

TEST_F(CollectionTest, DroppedTextFileIsListed)
{
    const std::u16string text = MakeFile(u"pics\\readme.txt");
    // A file dropped by itself is not judged by its extension, unlike the files found inside a
    // dropped folder. The path that does not exist is passed over without taking an ID.
    engine.AddDroppedPaths({text, Scratch(u"pics\\gone.jpg")});
    ASSERT_EQ(engine.Files().size(), 1u);
    EXPECT_EQ(engine.Files()[0].FileName(), u"readme.txt");
    EXPECT_EQ(engine.Files()[0].id, 1);
}

TEST_F(CollectionTest, RemovalLeavesLastIDAndCurrentID)
{
    // ApplyWallpaper has to decode this one, so it is a real PNG and not the text that MakeFile
    // writes.
    const std::u16string a = CopyPicture(TestPicture("pngsuite/png/basn2c08.png"), u"pics\\a.png");
    engine.AddWallpaperFile(a);
    engine.AddWallpaperFile(MakeFile(u"pics\\b.jpg"));
    engine.RebuildList();
    ApplyWallpaper(1);
    ASSERT_EQ(engine.CurrentID(), 1);

    engine.RemoveWallpapers({1});
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(StoredFileKeys(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(StoredNumber(u"LastID"), 2);
    // The current picture's ID outlives its row, in the file and in the engine alike. Removal
    // edits the list only: the picture itself stays on the disk.
    EXPECT_EQ(StoredNumber(u"CurrentID"), 1);
    EXPECT_EQ(engine.CurrentID(), 1);
    EXPECT_TRUE(HasFile(a));
}

TEST_F(CollectionTest, MissingPictureLeavesTheListAndComesBackUnderItsID)
{
    engine.AddWallpaperFile(MakeFile(u"pics\\a.jpg"));
    const std::u16string b = MakeFile(u"pics\\b.jpg");
    engine.AddWallpaperFile(b);
    engine.AddWallpaperFile(MakeFile(u"pics\\c.jpg"));
    // The picture is renamed away behind the engine's back, which leaves its key 2 in settings.ini
    // pointing at nothing.
    ASSERT_TRUE(MoveFileW(ToWide(b).c_str(), ToWide(Scratch(u"b.away")).c_str()));
    engine.RebuildList();
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(StoredText(u"Files", u"2"), b);  // the key stays

    ASSERT_TRUE(MoveFileW(ToWide(Scratch(u"b.away")).c_str(), ToWide(b).c_str()));
    // The row is made from the stored key, so the picture returns as ID 2 between 1 and 3 and is
    // not appended as a new one.
    engine.RebuildList();
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(engine.Files()[1].FullPath(), b);
}

TEST_F(CollectionTest, ThousandsOfPicturesAreAllListed)
{
    const std::u16string folder = MakeFolder(u"many");
    // Empty files will do, because listing goes by name and existence and does not need the
    // content.
    for (int n = 1; n <= 5000; ++n)
        WriteFileBytes(folder + u"\\" + FormatNumber(n) + u".jpg", "");
    engine.AddWallpaperFolder(folder);
    // Read before the rebuild, so it shows that the folder add itself stored the counter.
    EXPECT_EQ(StoredNumber(u"LastID"), 5000);
    engine.RebuildList();
    ASSERT_EQ(engine.Files().size(), 5000u);
    EXPECT_EQ(listener.rows, 5000u);
    // Row 0 must hold ID 1 and row 4999 ID 5000. The assertion stops at the first gap, so a
    // shifted list does not report thousands of failures.
    for (std::size_t row = 0; row < engine.Files().size(); ++row)
        ASSERT_EQ(engine.Files()[row].id, static_cast<std::int32_t>(row + 1));
    EXPECT_EQ(StoredFileKeys().size(), 5000u);
}

// A folder with many listed pictures is listed once; the list must still say for every
// stored path what the path itself says.
TEST_F(CollectionTest, RebuildOfABigFolderListsWhatEachPathNames)
{
    const std::u16string folder = MakeFolder(u"big");
    std::u16string files;
    for (int n = 1; n <= 20; ++n)
        files += FormatNumber(n) + u"=" + MakeFile(u"big\\p" + FormatNumber(n) + u".jpg") + u"\n";
    DeleteFileW(ToWide(folder + u"\\p3.jpg").c_str());
    DeleteFileW(ToWide(folder + u"\\p7.jpg").c_str());
    MakeFolder(u"big\\sub.jpg");
    // A second big folder, of names beyond ASCII.
    for (int n = 1; n <= 16; ++n)
        files +=
            FormatNumber(100 + n) + u"=" + MakeFile(u"big2\\\u6D77 \U0001F600" + FormatNumber(n) + u".jpg") + u"\n";
    DeleteFileW(ToWide(Scratch(u"big2\\\u6D77 \U0001F6004.jpg")).c_str());
    // Keys 21 to 24 spell paths in ways a plain comparison with the folder's names could get
    // wrong: other case, a folder named like a picture, a "." step to p1.jpg, which exists, and a
    // ".." step to p7.jpg, which was deleted.
    WriteSettings(u"[Main]\nLastID=116\n[Files]\n" + files + u"21=" + folder + u"\\P5.JPG\n22=" + folder +
                  u"\\sub.jpg\n23=" + folder + u"\\.\\p1.jpg\n24=" + folder + u"\\..\\big\\p7.jpg\n");
    engine.RebuildList();
    std::vector<std::int32_t> expected;
    // Missing are 3 and 7 (deleted) and 22 (a folder). The loop ends at 23 because 24 names the
    // deleted p7.jpg by a detour.
    for (std::int32_t id = 1; id <= 23; ++id) {
        if (id != 3 && id != 7 && id != 22) expected.push_back(id);
    }
    // The second folder's keys start at 101, so its deleted fourth picture is ID 104.
    for (std::int32_t id = 101; id <= 116; ++id) {
        if (id != 104) expected.push_back(id);
    }
    EXPECT_EQ(ListedIDs(), expected);
    // ID 21 is in row 18, counted from 0, as 3 and 7 are missing before it. The path keeps the
    // spelling of settings.ini, not that of the disk.
    EXPECT_EQ(engine.Files()[18].FullPath(), folder + u"\\P5.JPG");  // as stored
}

TEST_F(CollectionTest, RebuildIgnoresKeysAboveLastIDAndOddKeys)
{
    const std::u16string a = MakeFile(u"pics\\a.jpg");
    // Only 3 and 5 can be listed: 7 and 007 lie above "LastID", x is no number and 4 names a
    // folder. The quotes around the value of 5 are taken off when it is read.
    WriteSettings(u"[Main]\nLastID=5\n[Files]\n7=" + a + u"\n007=" + a + u"\n3=" + a + u"\nx=" + a + u"\n5=\"" + a +
                  u"\"\n4=" + Scratch(u"pics"));
    engine.RebuildList();
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(engine.Files()[1].FullPath(), a);

    // A huge hand-edited "LastID" costs nothing more than the keys there are.
    WriteSettings(u"[Main]\nLastID=2147483647\n[Files]\n2147483647=" + a + u"\n9=" + a);
    engine.RebuildList();
    // The rows come in order of ID although the file has the larger key first.
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{9, 2147483647}));
}

TEST_F(CollectionTest, LastIDAtTheLargestIDRefusesTheAddCleanly)
{
    WriteSettings(u"[Main]\nLastID=2147483647\n[Files]\n2147483647=C:\\x.jpg");
    const std::string before = SettingsBytes();
    // 2147483647 is the largest value an std::int32_t holds, so there is no next ID. The add must
    // throw before it writes anything.
    EXPECT_THROW(engine.AddWallpaperFile(MakeFile(u"pics\\a.jpg")), EWallpaperIDsExhausted);
    EXPECT_EQ(SettingsBytes(), before);

    // A folder add keeps what fitted and then refuses.
    WriteSettings(u"[Main]\nLastID=2147483645\n[Files]");
    MakeFile(u"three\\a.jpg");
    MakeFile(u"three\\b.jpg");
    MakeFile(u"three\\c.jpg");
    // Two IDs are left for three pictures: 2147483646 and 2147483647 are given out and stored, and
    // the third picture raises the error.
    EXPECT_THROW(engine.AddWallpaperFolder(Scratch(u"three")), EWallpaperIDsExhausted);
    EXPECT_EQ(StoredNumber(u"LastID"), 2147483647);
    EXPECT_EQ(StoredFileKeys(), (std::vector<std::int32_t>{2147483646, 2147483647}));
}

// Adds write their keys and "LastID" and leave every other line of the file as it was.
TEST_F(CollectionTest, AddsKeepHandWrittenLines)
{
    WriteSettings(u"[Main]\nLastID\t\t=1\n\n[Files]\n; from the old computer\n1=C:\\one.jpg\nsee the "
                  u"holiday folder\n\n[Other]\nkey=value\n");
    MakeFile(u"folder\\a.jpg");
    MakeFile(u"folder\\b.jpg");
    engine.AddWallpaperFolder(Scratch(u"folder"));
    engine.AddWallpaperFile(MakeFile(u"pics\\c.jpg"));
    // New keys go below the last filled line of "Files", before the blank line that parts it from
    // "Other". Of the "LastID" line only the number changes, from 1 to 4, and its tabs stay.
    const std::vector<std::u16string> expected = {
        u"[Main]",
        u"LastID\t\t=4",
        u"",
        u"[Files]",
        u"; from the old computer",
        u"1=C:\\one.jpg",
        u"see the holiday folder",
        u"2=" + Scratch(u"folder\\a.jpg"),
        u"3=" + Scratch(u"folder\\b.jpg"),
        u"4=" + Scratch(u"pics\\c.jpg"),
        u"",
        u"[Other]",
        u"key=value",
    };
    EXPECT_EQ(SettingsBytes(), EncodeUtf16LeLines(expected));
}

// A write that the system refuses leaves the list as the file is: no row without its key.
TEST_F(CollectionTest, AFailedAddLeavesTheListAsTheFileIs)
{
    WriteSettings(u"[Main]\nLastID=1\n[Files]\n1=" + MakeFile(u"pics\\one.jpg"));
    engine.RebuildList();
    const std::string before = SettingsBytes();
    // A read-only file can still be read but not written, so both adds get as far as storing and
    // fail there.
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_READONLY);
    MakeFile(u"folder\\a.jpg");
    MakeFile(u"folder\\b.jpg");
    EXPECT_THROW(engine.AddWallpaperFolder(Scratch(u"folder")), EIniFileWException);
    EXPECT_THROW(engine.AddChosenFiles({MakeFile(u"pics\\c.jpg")}), EIniFileWException);
    // The attribute comes off before TearDown, which flushes the engine and deletes the folder.
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(SettingsBytes(), before);
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(listener.rows, 1u);
}

TEST_F(CollectionTest, StoredKeysAreNeverOverwrittenAndNegativeLastIDCountsAsZero)
{
    // Counting starts at 0. The first add finds 1 taken and uses 2, the second finds 3 taken and
    // uses 4, and the third uses 5.
    WriteSettings(u"[Main]\nLastID=-4\n[Files]\n1=C:\\kept.jpg\n3=C:\\kept3.jpg");
    engine.AddWallpaperFile(MakeFile(u"pics\\a.jpg"));
    engine.AddWallpaperFile(MakeFile(u"pics\\b.jpg"));
    engine.AddWallpaperFile(MakeFile(u"pics\\c.jpg"));
    EXPECT_EQ(StoredText(u"Files", u"1"), u"C:\\kept.jpg");
    EXPECT_EQ(StoredText(u"Files", u"3"), u"C:\\kept3.jpg");
    EXPECT_EQ(StoredText(u"Files", u"2"), Scratch(u"pics\\a.jpg"));
    EXPECT_EQ(StoredText(u"Files", u"4"), Scratch(u"pics\\b.jpg"));
    EXPECT_EQ(StoredText(u"Files", u"5"), Scratch(u"pics\\c.jpg"));
    EXPECT_EQ(StoredNumber(u"LastID"), 5);
}

// A folder's pictures are written in one go; the file must end as the single adds leave it.
TEST_F(CollectionTest, FolderAddWritesWhatSingleAddsWould)
{
    // The names include a space, letters beyond ASCII and an "=", which must stay part of the
    // value and not split the line again.
    for (std::u16string_view name : {u"d.jpg", u"a.png", u"\u0444\u043E\u0442\u043E.jpg", u"c d.gif", u"b=1.bmp"})
        MakeFile(u"folder\\" + std::u16string(name));
    // The starts cover a key above "LastID" (9 over 7, which the new IDs must step over), a
    // section after "Files", and files without a "Files" or a "Main" section.
    const std::u16string_view startingFiles[] = {
        u"",  // the seed
        u"[Main]\nX=10\nLastID=7\nCurrentID=3\n[Files]\n2=C:\\two.jpg\n7=C:\\seven.jpg\n9=C:\\above.jpg\n",
        u"[Main]\nLastID=2\n[Files]\n1=C:\\one.jpg\n2=C:\\two.jpg\n[Other]\nkey=value\n",
        u"[Main]\nX=1\n",
        u"[Files]\n1=C:\\one.jpg\n",
    };
    for (std::u16string_view start : startingFiles) {
        // Both runs must begin from the same bytes and the same rows, or the comparison at the end
        // says nothing about the adds.
        const auto prepare = [&] {
            if (start.empty())
                WriteFileBytes(Settings(), SettingsSeedBytes());
            else
                WriteSettings(start);
            engine.RebuildList();  // the list as the file has it
        };
        prepare();
        engine.AddWallpaperFolder(Scratch(u"folder"));
        const std::string together = SettingsBytes();
        // IDs follow the order in which the folder is read, so the single adds have to repeat that
        // order, taken here from the list.
        std::vector<std::u16string> scanOrder;
        for (const TWallpaperFile& file : engine.Files())
            scanOrder.push_back(file.FullPath());
        ASSERT_EQ(scanOrder.size(), 5u);

        prepare();
        for (const std::u16string& path : scanOrder)
            engine.AddWallpaperFile(path);
        EXPECT_EQ(together, SettingsBytes()) << Utf16ToUtf8(start);
    }
}

TEST_F(CollectionTest, DialogsStartInTheFolderLastAdded)
{
    EXPECT_EQ(engine.DialogStartFolder(), u"");
    const std::u16string first = MakeFile(u"chosen\\one.jpg");
    // The files come from two folders, and the first file's folder is the one remembered.
    engine.AddChosenFiles({first, MakeFile(u"other\\two.jpg")});
    EXPECT_EQ(StoredText(u"Main", u"LastDir"), Scratch(u"chosen"));
    EXPECT_EQ(engine.DialogStartFolder(), Scratch(u"chosen"));
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 2}));

    MakeFile(u"browsed\\three.png");
    // For a chosen folder the folder itself is remembered, not its parent.
    engine.AddChosenFolder(Scratch(u"browsed"), false);
    EXPECT_EQ(engine.DialogStartFolder(), Scratch(u"browsed"));
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 2, 3}));

    std::filesystem::remove_all(std::filesystem::path(ToWide(Scratch(u"browsed"))));
    // A remembered folder that no longer exists gives an empty start folder, not a dead path.
    EXPECT_EQ(engine.DialogStartFolder(), u"");
}

TEST_F(CollectionTest, UnicodeFolderAndNamesAreKeptWhole)
{
    // Han and Cyrillic letters in one path: a trip through a narrow code page that lacks any of
    // them would change the stored name.
    const std::u16string folder = MakeFolder(u"\u5199\u771F \u0424\u043E\u0442\u043E");
    CopyPicture(TestPicture("pngsuite/png/basn2c08.png"), u"\u5199\u771F \u0424\u043E\u0442\u043E\\\u6D77.png");
    engine.AddDroppedPaths({folder});
    ASSERT_EQ(engine.Files().size(), 1u);
    EXPECT_EQ(engine.Files()[0].FileName(), u"\u6D77.png");
    EXPECT_EQ(StoredText(u"Files", u"1"), folder + u"\\\u6D77.png");
}

}  // namespace
}  // namespace tapistro::test
