// The watched folders: remembered by the adds, looked through again when they change and
// at start, forgotten on request; a folder or drive that is not there is no error.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "EngineFixture.h"
#include "engine/work/FolderScan.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/TextConv.h"

namespace tapistro::test {
namespace {

class WatchedFoldersTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
        MakeFile(u"lib\\a.jpg");
        MakeFile(u"lib\\sub\\b.jpg");
        MakeFile(u"other\\o.jpg");
    }

    // Name and ID of each listed picture, in list order.
    std::vector<std::pair<std::u16string, std::int32_t>> Listed() const
    {
        std::vector<std::pair<std::u16string, std::int32_t>> listed;
        for (const TWallpaperFile& file : engine.Files())
            listed.emplace_back(file.FileName(), file.id);
        return listed;
    }

    void Delete(std::u16string_view relative) const { ASSERT_TRUE(DeleteFileW(ToWide(Scratch(relative)).c_str())); }
};

using TPictures = std::vector<std::pair<std::u16string, std::int32_t>>;

TEST_F(WatchedFoldersTest, AddsRememberTheFolderWithItsChoice)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    engine.AddWallpaperFile(MakeFile(u"loose\\l.jpg"));  // a file's folder is not watched
    engine.AddChosenFolder(Scratch(u"other"), false);
    engine.AddDroppedPaths({Scratch(u"lib"), MakeFolder(u"dropped")});  // the last choice, for lib too
    engine.AddChosenFolder(Scratch(u"no such folder"), true);
    EXPECT_EQ(engine.WatchedFolders(),
              (std::vector<TWatchedFolder>{
                  {Scratch(u"lib"), false}, {Scratch(u"other"), false}, {Scratch(u"dropped"), false}}));
    EXPECT_EQ(StoredText(u"Folders", u"1"), Scratch(u"lib") + u"|0");
}

// A look's new pictures join the list at once, before the rebuild that follows it; a look
// that finds none edits nothing.
TEST_F(WatchedFoldersTest, ALooksNewPicturesAreListedAtOnce)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    listener.shownRows.clear();
    RescanWatchedFolder(Scratch(u"lib"));
    EXPECT_EQ(listener.shownRows, (std::vector<std::size_t>{2})) << "only the rebuild";

    MakeFile(u"lib\\sub\\new.jpg");
    listener.shownRows.clear();
    RescanWatchedFolder(Scratch(u"lib"));
    EXPECT_EQ(listener.shownRows, (std::vector<std::size_t>{3, 3})) << "the edit, then the rebuild";
    EXPECT_EQ(Listed(), (TPictures{{u"a.jpg", 1}, {u"b.jpg", 2}, {u"new.jpg", 3}}));
}

TEST_F(WatchedFoldersTest, RescanAddsNewPicturesAndDropsDeletedOnes)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    ASSERT_EQ(Listed(), (TPictures{{u"a.jpg", 1}, {u"b.jpg", 2}}));
    MakeFile(u"lib\\sub\\deeper\\c.png");
    MakeFile(u"lib\\notes.txt");
    Delete(u"lib\\a.jpg");
    // Renamed within the folder: the old name leaves, the new one joins under a new ID.
    ASSERT_TRUE(MoveFileW(ToWide(Scratch(u"lib\\sub\\b.jpg")).c_str(), ToWide(Scratch(u"lib\\sub\\B2.jpg")).c_str()));

    RescanWatchedFolder(Scratch(u"LIB\\"));
    const TPictures listed = Listed();
    EXPECT_EQ(std::set<TPictures::value_type>(listed.begin(), listed.end()),
              (std::set<TPictures::value_type>{{u"B2.jpg", 3}, {u"c.png", 4}}))
        << "new pictures get new IDs";
    EXPECT_EQ(listener.rows, 2u);
    EXPECT_EQ(StoredText(u"Files", u"1"), Scratch(u"lib\\a.jpg"));  // kept, as for any missing file
    EXPECT_EQ(StoredNumber(u"LastID"), 4);

    // Back under its ID, as a missing file comes back.
    MakeFile(u"lib\\a.jpg");
    RescanWatchedFolder(Scratch(u"lib"));
    EXPECT_EQ(Listed().front(), (TPictures::value_type{u"a.jpg", 1}));
    EXPECT_EQ(StoredNumber(u"LastID"), 4);
}

// What was added while the program did not run is listed by the compare at start.
TEST_F(WatchedFoldersTest, StartCompareListsEveryWatchedFolder)
{
    WriteSettings(u"[Main]\nLastID=1\n[Files]\n1=" + Scratch(u"lib\\a.jpg") + u"\n[Folders]\n1=" + Scratch(u"lib") +
                  u"|1\n2=" + Scratch(u"other") + u"|0\n3=Q:\\Pictures on a missing drive|1\n4=" + Scratch(u"gone") +
                  u"|1");
    engine.LoadSettings();
    engine.RebuildList();
    RescanWatchedFolders();
    EXPECT_EQ(Listed(), (TPictures{{u"a.jpg", 1}, {u"b.jpg", 2}, {u"o.jpg", 3}}));
    EXPECT_EQ(engine.WatchedFolders().size(), 4u);  // the missing ones stay watched

    // A second compare finds nothing new and writes nothing.
    const std::string before = SettingsBytes();
    RescanWatchedFolders();
    EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(WatchedFoldersTest, FolderThatGoesAndComesBackIsNoError)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    const std::filesystem::path lib(ToWide(Scratch(u"lib")));
    const std::filesystem::path away(ToWide(Scratch(u"lib away")));
    std::filesystem::rename(lib, away);
    EXPECT_NO_THROW(RescanWatchedFolder(Scratch(u"lib")));
    EXPECT_TRUE(engine.Files().empty());
    EXPECT_EQ(StoredFileKeys(), (std::vector<std::int32_t>{1, 2}));

    std::filesystem::rename(away, lib);
    RescanWatchedFolder(Scratch(u"lib"));
    EXPECT_EQ(Listed(), (TPictures{{u"a.jpg", 1}, {u"b.jpg", 2}}));
}

TEST_F(WatchedFoldersTest, RemovedPicturesStayOutUntilTheUserAddsThem)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    engine.RemoveWallpapers({1});
    EXPECT_EQ(StoredText(u"Removed", u"1"), Scratch(u"lib\\a.jpg"));
    RescanWatchedFolders();
    EXPECT_EQ(Listed(), (TPictures{{u"b.jpg", 2}}));

    // The user's own add brings it back, under a new ID.
    engine.AddChosenFolder(Scratch(u"lib"), true);
    EXPECT_EQ(Listed(), (TPictures{{u"b.jpg", 2}, {u"a.jpg", 3}}));
    EXPECT_EQ(StoredText(u"Removed", u"1"), u"<missing>");

    // Once its file is gone, a new file of that name is a new picture.
    engine.RemoveWallpapers({3});
    Delete(u"lib\\a.jpg");
    RescanWatchedFolders();
    EXPECT_EQ(StoredText(u"Removed", u"3"), u"<missing>");
    MakeFile(u"lib\\a.jpg");
    RescanWatchedFolders();
    EXPECT_EQ(Listed(), (TPictures{{u"b.jpg", 2}, {u"a.jpg", 4}}));
}

TEST_F(WatchedFoldersTest, RemovingEveryPictureOfAFolderOffersToForgetIt)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);     // IDs 1, 2
    engine.AddChosenFolder(Scratch(u"other"), false);  // ID 3
    engine.AddChosenFolder(MakeFolder(u"empty"), false);
    struct Case {
        std::vector<std::int32_t> removed;
        std::vector<std::u16string> emptied;
    };
    const Case cases[] = {
        {{1}, {}},
        {{1, 2}, {Scratch(u"lib")}},
        {{3, 2, 1}, {Scratch(u"lib"), Scratch(u"other")}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.FoldersEmptiedBy(c.removed), c.emptied) << c.removed.size();

    engine.RemoveWallpapers({1, 2});
    engine.ForgetWatchedFolders({Scratch(u"LIB")});
    EXPECT_EQ(engine.WatchedFolders(),
              (std::vector<TWatchedFolder>{{Scratch(u"other"), false}, {Scratch(u"empty"), false}}));
    EXPECT_EQ(StoredText(u"Removed", u"1"), u"<missing>");
    MakeFile(u"lib\\new.jpg");
    RescanWatchedFolders();
    EXPECT_EQ(Listed(), (TPictures{{u"o.jpg", 3}}));
}

}  // namespace
}  // namespace tapistro::test
