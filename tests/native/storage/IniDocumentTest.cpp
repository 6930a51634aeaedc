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
    EXPECT_EQ(files[1].key, u"2");
    EXPECT_EQ(files[1].value, u"\"C:\\b.png\"");
    std::vector<std::u16string> keys;
    document.ForEachKey(u"Main", [&keys](std::u16string_view key) { keys.emplace_back(key); });
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"X", u"LastID"}));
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

// Lone surrogates on either side of "=", a low before a high, every length of form, and
// non-ASCII characters at each place of an ASCII run (where the writing goes 8 bytes at a time).
TEST(IniDocument, AnyUtf16LineComesBackUnitForUnit)
{
    std::vector<std::u16string> lines = {
        u"[\u00C4\U0001F600]",
        u"k\xD83D=\xDE00v",
        u"\xDC00\xD800=x\xD800",
        u"\U0001F600=\u00E9\u0800\u07FF\u0080\u007F\uFFFF\U0010FFFF",
        u"",
        u"\xDFFF",
    };
    for (std::size_t at = 0; at < 18; ++at) {
        std::u16string line(18, u'a');
        line[at] = at % 2 ? u'\u00E9' : char16_t(0xD800);
        lines.push_back(line);
    }
    const TIniDocument document = DocumentOf(lines);
    EXPECT_EQ(document.Lines(), lines);
    EXPECT_EQ(document.ToBytes(), EncodeUtf16LeLines(lines));
}

// A picture named with U+2028, a NUL typed in a hand edit and a zero-filled run that a
// crash left in the middle of the file are text: the file comes back byte for byte, also
// when another key is set, and a value is read whole.
TEST(IniDocument, ASeparatorOrANulInsideALineIsText)
{
    using namespace std::string_literals;
    const std::vector<std::u16string> lines = {
        u"[Main]",  u"LastID=2",           u"; note\0after a NUL"s, u"\0\0\0\0\0\0"s,
        u"[Files]", u"1=C:\\a\u2028b.png", u"2=x\0y\u2028z"s,       u"\u2028",
    };
    const std::string bytes = EncodeUtf16LeLines(lines);
    TIniDocument document = TIniDocument::FromBytes(bytes);
    EXPECT_EQ(document.ToBytes(), bytes);
    EXPECT_EQ(document.Value(u"Files", u"1"), u"C:\\a\u2028b.png");
    EXPECT_EQ(document.Value(u"Files", u"2"), u"x\0y\u2028z"s);

    document.SetValue(u"Main", u"LastID", u"3");
    std::vector<std::u16string> expected = lines;
    expected[1] = u"LastID=3";
    EXPECT_EQ(document.ToBytes(), EncodeUtf16LeLines(expected));

    // The other encodings' decoders do not stop at a NUL either.
    struct Case {
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFk=a\0b\r\n; \xE2\x80\xA8\r\nz=1"s, {u"k=a\0b"s, u"; \u2028", u"z=1"}},
        {"\xFE\xFF\0k\0=\0\0\x20\x28\0\r\0\n\0z"s, {u"k=\0\u2028"s, u"z"}},
        {"k=a\0b\r\n\0\0\r\nz=1"s, {u"k=a\0b"s, u"\0\0"s, u"z=1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TIniDocument::FromBytes(c.bytes).Lines(), c.lines) << c.bytes.size();
}

// Names match with A-Z folded and nothing else: the bytes of \u00E9 and \u00C9 differ as
// those of e and E do.
TEST(IniDocument, NonAsciiNamesAndValuesReadAndWriteExactly)
{
    TIniDocument document =
        DocumentOf({u"[\u00DCber Sektion]", u"Schl\u00FCssel\xD800 = \"w\u00E9rt\"", u"[\u00C9]", u"k=1"});
    struct Case {
        std::u16string section;
        std::u16string key;
        std::optional<std::u16string> value;
    };
    const Case cases[] = {
        {u" \u00DCBER sektion", u"SCHL\u00FCSSEL\xD800", u"w\u00E9rt"},
        {u"\u00FCber Sektion", u"Schl\u00FCssel\xD800", std::nullopt},
        {u"\u00DCber Sektion", u"Schl\u00DCssel\xD800", std::nullopt},
        {u"\u00DCber Sektion", u"Schl\u00FCssel", std::nullopt},
        {u"\u00C9", u"K", u"1"},
        {u"\u00E9", u"k", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(document.Value(c.section, c.key), c.value) << Utf16ToUtf8(c.section) << " " << Utf16ToUtf8(c.key);

    const std::u16string values[] = {u"\xD800", u"\xDC00\xD800", u"\xDE00v", u"a\U0001F600b", u""};
    for (const std::u16string& value : values) {
        document.SetValue(u"\u00C9", u"k\xD83D", value);
        EXPECT_EQ(document.Value(u"\u00C9", u"k\xD83D"), value);
        EXPECT_EQ(TIniDocument::FromBytes(document.ToBytes()).Value(u"\u00C9", u"k\xD83D"), value);
    }
}

// Each edit moves the bytes of every line after it: a line that changes its length in the
// middle, keys removed at a section's two ends, pairs added into a middle section.
TEST(IniDocument, EditsInTheMiddleLeaveEveryOtherLineAsItWas)
{
    TIniDocument document = DocumentOf({
        u"[Main]",
        u"LastID=3",
        u"Gr\u00F6\u00DFe=1",
        u"[Files]",
        u"1=C:\\Bilder\\\u00E9.jpg",
        u"; Kommentar \u00FC",
        u"2=C:\\\U0001F600.png",
        u" 6 =\t\"Q \u00FC\" ",
        u"3 = C:\\c.gif",
        u"",
        u"",
        u"[\u041E]",
        u"\u041A\u043B\u044E\u0447=\u0437\u043D\u0430\u0447\u0435\u043D\u0438\u0435",
    });
    document.SetValue(u"Files", u"2", u"C:\\a much longer name\xD800.jpg");
    EXPECT_EQ(document.Value(u"Files", u"3"), u"C:\\c.gif");
    EXPECT_EQ(document.Value(u"\u041E", u"\u041A\u043B\u044E\u0447"),
              u"\u0437\u043D\u0430\u0447\u0435\u043D\u0438\u0435");
    document.SetValue(u"Main", u"LastID", u"");
    std::vector<std::u16string> asked;
    document.RemoveKeys(u"Files", [&asked](std::u16string_view key) {
        asked.emplace_back(key);
        return key == u"1" || key == u"3";
    });
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"1", u"2", u"6", u"3"}));
    document.AppendPairs(u"Files", {{u"4", u"D:\\\u00FC"}, {u"5", u"\xDC00"}});
    const std::vector<std::u16string> expected = {
        u"[Main]",
        u"LastID=",
        u"Gr\u00F6\u00DFe=1",
        u"[Files]",
        u"; Kommentar \u00FC",
        u"2=C:\\a much longer name\xD800.jpg",
        u" 6 =\t\"Q \u00FC\" ",
        u"4=D:\\\u00FC",
        u"5=\xDC00",
        u"",
        u"",
        u"[\u041E]",
        u"\u041A\u043B\u044E\u0447=\u0437\u043D\u0430\u0447\u0435\u043D\u0438\u0435",
    };
    EXPECT_EQ(document.Lines(), expected);
    EXPECT_EQ(document.ToBytes(), EncodeUtf16LeLines(expected));
    EXPECT_EQ(document.Value(u"Files", u"6"), u"Q \u00FC");

    std::vector<std::u16string> pairs;
    document.ForEachPair(u"Files", [&pairs](std::u16string_view key, std::u16string_view value) {
        pairs.push_back(std::u16string(key) + u"|" + std::u16string(value));
    });
    EXPECT_EQ(pairs, (std::vector<std::u16string>{u"2|C:\\a much longer name\xD800.jpg", u"6|\"Q \u00FC\"",
                                                  u"4|D:\\\u00FC", u"5|\xDC00"}));
}

// settings.ini has a line per picture and the document is kept between writes: an edit
// must not leave it twice the room it needs, nor a big removal its old room.
TEST(IniDocument, TheBytesWrittenInPartsAreTheWholeText)
{
    std::vector<std::u16string> lines = {u"[Files]"};
    for (int n = 1; n <= 40000; ++n) {
        const std::string number = std::to_string(n);
        const std::u16string key(number.begin(), number.end());
        lines.push_back(key + u"=C:\\" + std::u16string(80, u'p') + u"\\\u00E9t\u00E9 " + key + u".jpg");
        if (n == 20000) lines.push_back(u"long=" + std::u16string(600000, u'\u6D77'));  // longer than a part
    }
    const std::string expected = EncodeUtf16LeLines(lines);
    std::vector<std::string> parts;
    DocumentOf(lines).WriteBytes([&parts](std::string_view part) { parts.emplace_back(part); });
    std::string joined;
    for (const std::string& part : parts)
        joined += part;
    EXPECT_EQ(joined, expected);
    EXPECT_GT(parts.size(), 4u);  // 7 MB, a megabyte or so a part
    EXPECT_EQ(DocumentOf({}).ToBytes(), "\xFF\xFE");
}

TEST(IniDocument, ABigTextKeepsCloseToTheRoomItNeeds)
{
    // ASCII lines: their WTF-8 is half their UTF-16 bytes, and each has a 32-bit start.
    const auto expectCloseToNeeded = [](const TIniDocument& document) {
        const std::size_t needed = document.ToBytes().size() / 2 + document.Lines().size() * sizeof(std::uint32_t);
        EXPECT_LE(document.HeldBytes(), needed + needed / 8 + 4096) << needed;
    };
    std::vector<std::u16string> lines = {u"[Main]", u"LastID=20000", u"[Files]"};
    for (int id = 1; id <= 20000; ++id)
        lines.push_back(u"12345=C:\\Pictures\\Holiday\\IMG_000123.jpg");
    TIniDocument document = DocumentOf(lines);
    expectCloseToNeeded(document);

    document.SetValue(u"Main", u"LastID", u"200000");
    document.AppendPairs(u"Files", std::vector<TIniPair>(2000, {u"20001", u"C:\\Pictures\\New\\IMG_000124.jpg"}));
    expectCloseToNeeded(document);

    document.RemoveKeys(u"Files", [](std::u16string_view) { return true; });
    expectCloseToNeeded(document);
    EXPECT_EQ(document.Lines(), (std::vector<std::u16string>{u"[Main]", u"LastID=200000", u"[Files]"}));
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

// Asked at the last moment, once the new file is whole on the disk: a refusal keeps the old
// file and removes the new one.
TEST_F(ReplaceFile, ALastMomentRefusalKeepsTheOldFile)
{
    const auto write = [](const auto& put) { put("new"); };
    bool asked = false;
    const TReplacement refused = ReplaceFileWithIf(path, write, [&] {
        asked = true;
        EXPECT_EQ(ReadFileBytes(path + u".new"), "new") << "asked once the new file is written";
        return false;
    });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(refused.replaced);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(IsExistingFile(path + u".new"));

    const TReplacement agreed = ReplaceFileWithIf(path, write, [] { return true; });
    EXPECT_TRUE(agreed.replaced);
    EXPECT_EQ(agreed.stamp, FileStampOf(path));
    EXPECT_EQ(ReadFileBytes(path), "new");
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
