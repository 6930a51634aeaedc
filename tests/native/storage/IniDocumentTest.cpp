#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "storage/IniDocument.h"
#include "storage/StorageErrors.h"
#include "storage/TextLines.h"
#include "TestFiles.h"

namespace tapistro::test {
namespace {

TIniDocument DocumentOf(const std::vector<std::u16string>& lines)
{
    return TIniDocument::FromBytes(EncodeUtf16LeLines(lines));
}

// A hand-edited settings file: padding, a comment, a line without "=", blank lines.
const std::vector<std::u16string> kHandEdited = {
    u"[Main]",      u"X\t\t=-1",    u"LastID\t\t=2",      u"", u"[Files]", u"; my holiday pictures",
    u"1=C:\\a.jpg", u"just a note", u"2 = \"C:\\b.png\"", u"", u"[Other]", u"Key=Value",
};

TEST(IniDocument, ReadsAsTheProfileFunctionsDo)
{
    const TIniDocument document = DocumentOf(kHandEdited);
    EXPECT_EQ(document.Value(u"main", u"x"), u"-1");          // A-Z either case, padding ignored
    EXPECT_EQ(document.Value(u"Files", u"2"), u"C:\\b.png");  // one pair of quotes removed
    EXPECT_EQ(document.Value(u"Files", u"just a note"), std::nullopt);
    EXPECT_EQ(document.Value(u"Files", u"; my holiday pictures"), std::nullopt);
    EXPECT_EQ(document.Value(u"Nowhere", u"X"), std::nullopt);
    const std::vector<TIniPair> files = document.Pairs(u"Files");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].Key, u"2");
    EXPECT_EQ(files[1].Value, u"\"C:\\b.png\"");
}

TEST(IniDocument, EditsChangeOnlyTheirOwnLines)
{
    TIniDocument document = DocumentOf(kHandEdited);
    document.SetValue(u"Main", u"LastID", u"4");
    document.AppendPairs(u"Files", {{u"3", u"C:\\c.gif"}, {u"4", u"C:\\d.bmp"}});
    document.SetValue(u"Other", u"New", u"1");
    document.RemoveKey(u"Files", u"1");
    document.SetValue(u"Added", u"Key", u"x");
    const std::vector<std::u16string> expected = {
        u"[Main]",
        u"X\t\t=-1",
        u"LastID\t\t=4",  // the padding before "=" stays
        u"",
        u"[Files]",
        u"; my holiday pictures",
        u"just a note",
        u"2 = \"C:\\b.png\"",
        u"3=C:\\c.gif",  // after the last line that is not blank
        u"4=C:\\d.bmp",
        u"",
        u"[Other]",
        u"Key=Value",
        u"New=1",
        u"[Added]",
        u"Key=x",
    };
    EXPECT_EQ(document.Lines(), expected);
    EXPECT_EQ(TIniDocument::FromBytes(document.ToBytes()).Lines(), expected);
}

TEST(IniDocument, AnEmptyTextGetsItsSections)
{
    TIniDocument document;
    document.AppendPairs(u"Files", {{u"1", u"C:\\a.jpg"}});
    document.SetValue(u"Main", u"LastID", u"1");
    EXPECT_EQ(document.Lines(), (std::vector<std::u16string>{u"[Files]", u"1=C:\\a.jpg", u"[Main]", u"LastID=1"}));
}

#ifndef _WIN32
// The file-system faults are made with POSIX means; under Windows the engine's tests
// refuse a write with a read-only settings file.
class ReplaceFile : public ::testing::Test {
protected:
    // ctest runs each case as its own process, side by side: one file per case.
    std::u16string path =
        ScratchPath(std::string("replace_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
    const std::string before = "old contents, whole";

    void SetUp() override
    {
        chmod(Utf16ToUtf8(path).c_str(), 0644);
        WriteFileBytes(path, before);
    }
    void TearDown() override { chmod(Utf16ToUtf8(path).c_str(), 0644); }
};

TEST_F(ReplaceFile, ReplacesTheWholeFileAndLeavesNoTemporaryOne)
{
    ReplaceFileBytes(path, "new");
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_FALSE(IsExistingFile(path + u".new"));
}

// The disk fills up part-way through the new file: the old one is still there, whole.
TEST_F(ReplaceFile, AWriteCutShortLeavesTheOldFile)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(ReplaceFileBytes(path, std::string(100000, 'x')), EFCreateError);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(IsExistingFile(path + u".new"));
}

TEST_F(ReplaceFile, AReadOnlyFileIsNotReplaced)
{
    chmod(Utf16ToUtf8(path).c_str(), 0444);
    EXPECT_THROW(ReplaceFileBytes(path, "new"), EFCreateError);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(IsExistingFile(path + u".new"));
}

#endif

}  // namespace
}  // namespace tapistro::test
