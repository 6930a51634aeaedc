#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <memory>

#include "engine/model/Collection.h"

namespace tapistro {
namespace {

constexpr std::int32_t kMaxID = std::numeric_limits<std::int32_t>::max();

TEST(PathIdentity, FoldsOnlyTheLettersAToZ)
{
    struct Case {
        std::u16string_view left, right;
        bool same;
    };
    const Case cases[] = {
        {u"C:\\Pictures\\Sea.JPG", u"c:\\pictures\\sea.jpg", true},
        {u"C:\\Pictures\\sea.jpg", u"C:\\Pictures\\sea.jpg", true},
        {u"C:\\Bilder\\\u00C9t\u00E9.jpg", u"C:\\Bilder\\\u00E9t\u00E9.jpg", false},        // É and é stay apart
        {u"C:\\\u0424\u043E\u0442\u043E.jpg", u"C:\\\u0444\u043E\u0442\u043E.jpg", false},  // Cyrillic case kept
        {u"C:\\\u0424\u043E\u0442\u043E.JPG", u"c:\\\u0424\u043E\u0442\u043E.jpg", true},
        {u"C:\\a.jpg", u"C:\\a.jpg ", false},
        {u"C:\\\u65E5\u672C.png", u"C:\\\u65E5\u672C.PNG", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSamePicture(c.left, c.right), c.same) << std::string(c.left.begin(), c.left.end());
        EXPECT_EQ(PictureIdentity(c.left) == PictureIdentity(c.right), c.same);
    }
    EXPECT_EQ(PictureIdentity(u"C:\\\u00C9T\u00C9\\Z.JPG"), u"c:\\\u00C9t\u00C9\\z.jpg");
}

TEST(WallpaperKeys, OnlyPlainPositiveDecimalNamesAPicture)
{
    EXPECT_EQ(WallpaperKey(1), u"1");
    EXPECT_EQ(WallpaperKey(kMaxID), u"2147483647");
    struct Case {
        std::u16string_view key;
        std::optional<std::int32_t> id;
    };
    const Case cases[] = {
        {u"1", 1},
        {u"42", 42},
        {u"2147483647", kMaxID},
        {u"2147483648", std::nullopt},
        {u"0", std::nullopt},
        {u"007", std::nullopt},
        {u"+7", std::nullopt},
        {u"-3", std::nullopt},
        {u" 7", std::nullopt},
        {u"7 ", std::nullopt},
        {u"x", std::nullopt},
        {u"$1A", std::nullopt},
        {u"", std::nullopt},
        {u"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWallpaperKey(c.key), c.id) << std::string(c.key.begin(), c.key.end());
}

std::vector<std::int32_t> IDsOf(const TWallpaperFiles& files)
{
    std::vector<std::int32_t> ids;
    for (const TWallpaperFile& file : files)
        ids.push_back(file.id);
    return ids;
}

TIniDocument WithFiles(const std::vector<TStoredPair>& section)
{
    TIniDocument settings;
    settings.SetValue(u"Main", u"LastID", u"0");
    settings.AppendPairs(u"Files", section);
    return settings;
}

TEST(StoredPictures, ListsKeysUpToLastIDInIDOrder)
{
    const std::vector<TStoredPair> section = {
        {u"10", u"C:\\p\\ten.jpg"},
        {u"2", u"C:\\p\\two.jpg"},
        {u"007", u"C:\\p\\seven.jpg"},
        {u"abc", u"C:\\p\\x.jpg"},
        {u"11", u"C:\\p\\eleven.jpg"},
        {u"2", u"C:\\p\\second-two.jpg"},
        {u"5", u"\"C:\\p\\quoted five.jpg\""},
        {u"6", u"\"C:\\p\\half.jpg"},
        {u"-1", u"C:\\p\\neg.jpg"},
    };
    const TWallpaperFiles files = CollectStoredPictures(WithFiles(section), 10);
    EXPECT_EQ(IDsOf(files), (std::vector<std::int32_t>{2, 5, 6, 10}));
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].FullPath(), u"C:\\p\\two.jpg");  // the first of the repeated key
    EXPECT_EQ(files[0].FileName(), u"two.jpg");
    EXPECT_EQ(files[1].FullPath(), u"C:\\p\\quoted five.jpg");
    EXPECT_EQ(files[1].FileName(), u"quoted five.jpg");
    EXPECT_EQ(files[2].FullPath(), u"\"C:\\p\\half.jpg");
    EXPECT_EQ(files[3].FileName(), u"ten.jpg");

    EXPECT_TRUE(CollectStoredPictures(WithFiles(section), 0).empty());
    EXPECT_TRUE(CollectStoredPictures(WithFiles(section), -5).empty());
}

// Looked up one by one in the bytes, and from the index made after the first look-ups:
// the same answers.
TEST(KnownPictures, TheListTheStoredLinesARebuildListsAndTheAddsAreKnown)
{
    TWallpaperFiles list;
    TPathFolders folders;
    list.emplace_back(1, u"C:\\p\\listed.jpg", folders);
    list.emplace_back(9, u"C:\\only in the list.jpg", folders);
    list.emplace_back(10, u"C:\\\u00E9t\u00E9.jpg", folders);
    list.emplace_back(12, u"D:\\other\\listed.jpg", folders);
    const auto settings = std::make_shared<const TIniDocument>(WithFiles({
        {u"1", u"C:\\p\\listed.jpg"},
        {u"2", u"C:\\p\\missing now.jpg"},
        {u"3", u"\"C:\\p\\quoted.jpg\""},
        {u"3", u"C:\\p\\shadowed.jpg"},
        {u"20", u"C:\\p\\past last id.jpg"},
        {u"x", u"C:\\p\\no id.jpg"},
        {u"4", u"C:\\p\\\u00E9t\u00E9 stored.jpg"},
    }));
    struct TCase {
        std::u16string_view path;
        bool known;
    };
    // A stored picture the list lacks comes first, and again after the index is made.
    const TCase cases[] = {
        {u"C:\\p\\Missing Now.jpg", true},
        {u"c:\\P\\LISTED.JPG", true},
        {u"D:\\OTHER\\listed.jpg", true},
        {u"C:\\only in the list.jpg", true},
        {u"C:\\P\\MISSING NOW.JPG", true},
        {u"C:\\p\\quoted.jpg", true},
        {u"C:\\P\\\u00E9T\u00E9 STORED.jpg", true},
        {u"d:\\NEW.jpg", true},
        {u"C:\\p\\shadowed.jpg", false},
        {u"C:\\p\\past last id.jpg", false},
        {u"C:\\p\\no id.jpg", false},
        {u"C:\\p\\listed.jpg ", false},
        {u"D:\\p\\listed.jpg", false},
        {u"C:\\\u00C9t\u00E9.jpg", false},
        {u"C:\\p\\\u00C9t\u00E9 stored.jpg", false},
        {u"C:\\later.jpg", false},
    };
    static_assert(std::size(cases) <= TKnownPictures::kLookupsBeforeIndex, "looked up one by one");
    for (const int lookupsBeforeIndex : {TKnownPictures::kLookupsBeforeIndex, 4, 0}) {
        TWallpaperFiles rows = list;
        TKnownPictures known(rows, settings, 10, lookupsBeforeIndex);
        known.Add(u"D:\\new.jpg");
        rows.emplace_back(11, u"C:\\later.jpg", folders);  // a row added later is not looked at
        for (const TCase& item : cases)
            EXPECT_EQ(known.Contains(item.path), item.known)
                << std::string(item.path.begin(), item.path.end()) << ", indexed after " << lookupsBeforeIndex;
    }
}

// What a rebuild would list from "Files", whatever the case of A-Z; nothing else.
TEST(StoredPaths, HoldTheLinesARebuildListsAndNoOthers)
{
    const TStoredPaths stored(WithFiles({
                                  {u"1", u"C:\\p\\listed.jpg"},
                                  {u"3", u"\"C:\\p\\quoted.jpg\""},
                                  {u"3", u"C:\\p\\shadowed.jpg"},
                                  {u"20", u"C:\\p\\past last id.jpg"},
                                  {u"x", u"C:\\p\\no id.jpg"},
                                  {u"4", u"C:\\p\\\u00E9t\u00E9 \xD800.jpg"},
                                  {u"5", u"name only.jpg"},
                              }),
                              10);
    struct TCase {
        std::u16string_view path;
        bool held;
    };
    const TCase cases[] = {
        {u"c:\\P\\LISTED.JPG", true},
        {u"C:\\p\\quoted.jpg", true},
        {u"C:\\P\\\u00E9T\u00E9 \xD800.JPG", true},
        {u"NAME ONLY.jpg", true},
        {u"C:\\p\\shadowed.jpg", false},
        {u"C:\\p\\past last id.jpg", false},
        {u"C:\\p\\no id.jpg", false},
        {u"C:\\p\\\u00C9t\u00E9 \xD800.jpg", false},
        {u"C:\\p\\listed.jpg ", false},
        {u"\"C:\\p\\quoted.jpg\"", false},
    };
    for (const TCase& item : cases)
        EXPECT_EQ(stored.Holds(item.path), item.held) << std::string(item.path.begin(), item.path.end());
}

// New IDs pass over the keys above "LastID", whichever way they are written.
TEST(StoredIDs, OnlyKeysThatNameAnIDAboveTheLastCount)
{
    const TIniDocument settings = WithFiles({{u"3", u"a"}, {u"12", u"b"}, {u"012", u"c"}, {u"x", u"d"}, {u"11", u"e"}});
    EXPECT_EQ(StoredIDsAbove(settings, 10), (std::vector<std::int32_t>{12, 11}));
    EXPECT_EQ(StoredIDsAbove(settings, -1), (std::vector<std::int32_t>{3, 12, 11}));
}

TEST(StoredPictures, ThousandsOfKeysComeBackWhole)
{
    std::vector<TStoredPair> section;
    for (std::int32_t id = 5000; id >= 1; --id)
        section.push_back({WallpaperKey(id), u"C:\\p\\" + WallpaperKey(id) + u".jpg"});
    const TWallpaperFiles files = CollectStoredPictures(WithFiles(section), 5000);
    ASSERT_EQ(files.size(), 5000u);
    for (std::size_t row = 0; row < files.size(); ++row)
        ASSERT_EQ(files[row].id, static_cast<std::int32_t>(row + 1));
    EXPECT_EQ(files.back().FileName(), u"5000.jpg");
}

TEST(WallpaperIDs, ContinueAfterLastIDAndPassOverStoredKeys)
{
    TWallpaperIDs ids(3, {1, 3, 5, 6, 9});
    EXPECT_EQ(ids.Next(), 4);
    EXPECT_EQ(ids.Next(), 7);  // 5 and 6 are stored already
    EXPECT_EQ(ids.Next(), 8);
    EXPECT_EQ(ids.Next(), 10);
    EXPECT_EQ(ids.LastID(), 10);
}

TEST(WallpaperIDs, NegativeLastIDCountsAsZero)
{
    EXPECT_EQ(CountedLastID(-7), 0);
    TWallpaperIDs ids(-7, {});
    EXPECT_EQ(ids.LastID(), 0);
    EXPECT_EQ(ids.Next(), 1);
}

TEST(WallpaperIDs, RefuseToGoPastTheLargestID)
{
    TWallpaperIDs atEnd(kMaxID, {});
    EXPECT_THROW(atEnd.Next(), EWallpaperIDsExhausted);
    EXPECT_EQ(atEnd.LastID(), kMaxID);

    TWallpaperIDs nearEnd(kMaxID - 1, {});
    EXPECT_EQ(nearEnd.Next(), kMaxID);
    EXPECT_THROW(nearEnd.Next(), EWallpaperIDsExhausted);

    TWallpaperIDs lastOneStored(kMaxID - 1, {kMaxID});
    EXPECT_THROW(lastOneStored.Next(), EWallpaperIDsExhausted);
    EXPECT_EQ(lastOneStored.LastID(), kMaxID - 1);
    try {
        lastOneStored.Next();
    } catch (const EWallpaperIDsExhausted& error) {
        EXPECT_NE(error.Message().find(u"2147483647"), std::u16string::npos);
    }
}

TEST(WallpaperRows, APathSplitsIntoItsFolderAndNameAndJoinsAsItWas)
{
    struct TCase {
        std::u16string_view path, folder, name;
    };
    const TCase cases[] = {
        {u"C:\\Pictures\\sea.jpg", u"C:\\Pictures\\", u"sea.jpg"},
        {u"C:sea.jpg", u"C:", u"sea.jpg"},
        {u"sea.jpg", u"", u"sea.jpg"},
        {u"\\\\server\\share\\a b.png", u"\\\\server\\share\\", u"a b.png"},
        {u"C:\\odd\\", u"C:\\odd\\", u""},
        {u"C:/fwd/x.jpg", u"C:", u"/fwd/x.jpg"},
        {u"C:\\\u6D77\\\U0001F600\xD800 \u00E9.jpg", u"C:\\\u6D77\\", u"\U0001F600\xD800 \u00E9.jpg"},
    };
    TPathFolders folders;
    for (const TCase& item : cases) {
        SCOPED_TRACE(std::string(item.path.begin(), item.path.end()));
        const TWallpaperFile shared(1, item.path, folders);
        const TWallpaperFile own(2, item.path);
        for (const TWallpaperFile* file : {&shared, &own}) {
            EXPECT_EQ(file->FolderPart(), item.folder);
            EXPECT_EQ(file->FileName(), item.name);
            EXPECT_EQ(file->FullPath(), item.path);
        }
    }
}

TEST(WallpaperRows, PicturesOfOneFolderShareOneCopyOfItsText)
{
    TPathFolders folders;
    const TWallpaperFile first(1, u"C:\\a\\1.jpg", folders);
    const TWallpaperFile other(2, u"C:\\b\\2.jpg", folders);
    const TWallpaperFile again(3, u"C:\\a\\3.jpg", folders);
    EXPECT_EQ(first.FolderPart().data(), again.FolderPart().data());
    EXPECT_NE(first.FolderPart().data(), other.FolderPart().data());
}

TEST(WallpaperRows, RowOfIDFindsTheListedPicture)
{
    const TWallpaperFiles files = {{3, u"a"}, {8, u"b"}};
    EXPECT_EQ(RowOfID(files, 8), 1);
    EXPECT_EQ(RowOfID(files, 3), 0);
    EXPECT_EQ(RowOfID(files, 4), -1);
    EXPECT_EQ(RowOfID({}, 0), -1);
}

}  // namespace
}  // namespace tapistro
