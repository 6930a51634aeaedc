#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/model/WatchedFolders.h"
#include "storage/TextConv.h"
#include "storage/TextLines.h"

namespace tapistro {
namespace {

TEST(WatchedFolders, LinesReadAsFolders)
{
    struct Case {
        std::u16string_view value;
        std::optional<TWatchedFolder> folder;
    };
    const Case cases[] = {
        {u"C:\\Pictures|1", TWatchedFolder{u"C:\\Pictures", true}},
        {u"C:\\Pictures|0", TWatchedFolder{u"C:\\Pictures", false}},
        {u"C:\\Pictures", TWatchedFolder{u"C:\\Pictures", false}},  // written by hand
        {u"C:\\Pictures|", TWatchedFolder{u"C:\\Pictures", false}},
        {u" D:\\Scans \u0424 |1", TWatchedFolder{u"D:\\Scans \u0424", true}},
        {u"\\\\server\\share\\photos|1", TWatchedFolder{u"\\\\server\\share\\photos", true}},
        {u"|1", std::nullopt},
        {u"", std::nullopt},
        {u"Pictures|1", std::nullopt},  // relative: it would depend on the start folder
        {u"C:|1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseWatchedFolder(c.value), c.folder) << Utf16ToUtf8(c.value);
        if (c.folder) {
            EXPECT_EQ(ParseWatchedFolder(WatchedFolderValue(*c.folder)), c.folder);
        }
    }
}

TEST(WatchedFolders, PicturesInAFolderOrBelowIt)
{
    const TWatchedFolder flat{u"C:\\Pics", false};
    const TWatchedFolder deep{u"C:\\Pics\\", true};
    const TWatchedFolder root{u"C:\\", false};
    struct Case {
        std::u16string_view picture;
        bool inFlat, inDeep, inRoot;
    };
    const Case cases[] = {
        {u"C:\\Pics\\a.jpg", true, true, false},
        {u"c:\\PICS\\a.jpg", true, true, false},
        {u"C:\\Pics\\sub\\a.jpg", false, true, false},
        {u"C:\\Pictures\\a.jpg", false, false, false},
        {u"C:\\Pics", false, false, true},
        {u"C:\\a.jpg", false, false, true},
        {u"D:\\Pics\\a.jpg", false, false, false},
        {u"C:\\Pics\\", false, false, false},
        {u"C:\\Pics\\sub:x.jpg", true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInWatchedFolder(flat, c.picture), c.inFlat) << Utf16ToUtf8(c.picture);
        EXPECT_EQ(IsInWatchedFolder(deep, c.picture), c.inDeep) << Utf16ToUtf8(c.picture);
        EXPECT_EQ(IsInWatchedFolder(root, c.picture), c.inRoot) << Utf16ToUtf8(c.picture);
        // A listed picture, looked at as its folder part and name, is placed the same.
        const TWallpaperFile listed(1, c.picture);
        EXPECT_EQ(IsInWatchedFolder(flat, listed), c.inFlat) << Utf16ToUtf8(c.picture);
        EXPECT_EQ(IsInWatchedFolder(deep, listed), c.inDeep) << Utf16ToUtf8(c.picture);
        EXPECT_EQ(IsInWatchedFolder(root, listed), c.inRoot) << Utf16ToUtf8(c.picture);
    }
}

TEST(WatchedFolders, RememberedOnceAndForgottenWithTheirOtherLinesKept)
{
    TIniDocument settings = TIniDocument::FromBytes(
        EncodeUtf16LeLines({u"[Main]", u"LastID=0", u"[Folders]", u"; my pictures", u"4=C:\\Old|0", u"x=junk"}));
    RememberWatchedFolder(settings, {u"D:\\Scans", false});
    RememberWatchedFolder(settings, {u"c:\\old\\", true});  // the same folder, a new choice
    RememberWatchedFolder(settings, {u"E:\\Photos", true});
    EXPECT_EQ(StoredWatchedFolders(settings),
              (std::vector<TWatchedFolder>{{u"C:\\Old", true}, {u"D:\\Scans", false}, {u"E:\\Photos", true}}));

    ForgetWatchedFolder(settings, u"C:\\OLD");
    EXPECT_EQ(settings.Lines(), (std::vector<std::u16string>{u"[Main]", u"LastID=0", u"[Folders]", u"; my pictures",
                                                             u"x=junk", u"5=D:\\Scans|0", u"6=E:\\Photos|1"}));
}

TEST(WatchedFolders, SameFolderWrittenTwiceIsOneFolder)
{
    const TIniDocument settings =
        TIniDocument::FromBytes(EncodeUtf16LeLines({u"[Folders]", u"1=C:\\Pics|1", u"2=C:\\PICS\\|0", u"3="}));
    EXPECT_EQ(StoredWatchedFolders(settings), (std::vector<TWatchedFolder>{{u"C:\\Pics", true}}));
    EXPECT_TRUE(IsSameFolder(u"C:\\Pics\\", u"c:\\pics"));
    EXPECT_FALSE(IsSameFolder(u"C:\\Pics", u"C:\\Pics2"));
}

}  // namespace
}  // namespace tapistro
