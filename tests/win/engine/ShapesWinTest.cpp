// The listed pictures' shapes, read from their headers while "Match pictures to monitors"
// is on: they reach the rows of their IDs whatever the list went through meanwhile, and
// shapes.dat keeps them for the next start until a file changes.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/model/Collection.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileIO.h"
#include "storage/TextConv.h"
#include "win/Win32Handles.h"

namespace tapistro::test {
namespace {

// The header of a bitmap of that size: all a shape is read from.
std::string BitmapHeader(std::uint32_t width, std::uint32_t height)
{
    std::string bytes = "BM";
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(54, 4), put(0, 4), put(54, 4);            // file size, reserved, data offset
    put(40, 4), put(width, 4), put(height, 4);    // info header
    put(1, 2), put(24, 2), put(0, 4), put(0, 4);  // planes, bits, compression, data size
    put(0, 16);
    return bytes;
}

// The file's last write, to the system's own precision (the C++ library's may round it).
FILETIME LastWrite(const std::u16string& path)
{
    const TOwnedKernelHandle file(
        CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME written{};
    EXPECT_TRUE(GetFileTime(file.Get(), nullptr, nullptr, &written));
    return written;
}

void SetLastWrite(const std::u16string& path, FILETIME written)
{
    const TOwnedKernelHandle file(
        CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &written));
}

using Shapes = std::vector<std::pair<std::int32_t, TPictureShape>>;

class ShapesTest : public EngineWorkTest {
protected:
    void SetUp() override
    {
        EngineWorkTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
    }

    std::u16string Picture(std::u16string_view name, const std::string& bytes) const
    {
        const std::u16string path = Scratch(u"pics\\" + std::u16string(name));
        std::filesystem::create_directories(std::filesystem::path(ToWide(path)).parent_path());
        WriteFileBytes(path, bytes);
        return path;
    }

    // A landscape, a portrait, a near square and a file that is no picture, IDs 1 to 4.
    void AddFourPictures(TWallpaperEngine& adder)
    {
        adder.AddWallpaperFile(Picture(u"wide.bmp", BitmapHeader(400, 200)));
        adder.AddWallpaperFile(Picture(u"tall.bmp", BitmapHeader(200, 400)));
        adder.AddWallpaperFile(Picture(u"even.bmp", BitmapHeader(300, 280)));
        adder.AddWallpaperFile(Picture(u"bad.bmp", "no picture"));
        adder.RebuildList();
    }

    static Shapes ShapesOf(const TWallpaperEngine& listing)
    {
        Shapes shapes;
        for (const TWallpaperFile& file : listing.Files())
            shapes.emplace_back(file.id, file.shape);
        return shapes;
    }
    // The shapes the list of a next start shows, with matching on, from shapes.dat and the
    // files as they are then.
    Shapes ShapesAtNextStart()
    {
        TFakeListener nextListener;
        TFakeTimer nextTimer;
        TWallpaperEngine next{nextListener, nextTimer, {dataFolder, &clock, u"C:\\Tapistro.exe"}};
        nextListener.engine = &next;
        next.SetFlag(TEngineOption::MatchShapes, true);
        next.RebuildList();
        return ShapesOf(next);
    }
};

// The batch is read while the first picture is removed (the rows move up) and the list is
// built again: each shape still goes to its own picture's row.
TEST_F(ShapesTest, ShapesReachTheRowsOfTheirIDsAfterTheListChanged)
{
    AddFourPictures(engine);
    engine.Flush();
    EXPECT_EQ(ShapesOf(engine)[1].second, TPictureShape::Unknown) << "nothing is read while the option is off";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ToWide(engine.ShapesPath()))));
    WorkOffTheThread(engine);
    engine.SetFlag(TEngineOption::MatchShapes, true);
    ASSERT_TRUE(engine.Busy()) << "the headers are read off the thread";
    engine.RemoveWallpapers({1});
    engine.RebuildList();
    WaitUntilIdle(engine);
    EXPECT_EQ(ShapesOf(engine),
              (Shapes{{2, TPictureShape::Portrait}, {3, TPictureShape::Square}, {4, TPictureShape::Unknown}}));
    EXPECT_TRUE(errors.empty());
}

// A picture on a share that does not answer holds only the reading of its own header:
// settings.ini is replaced meanwhile on the window's thread, which writes the options.
TEST_F(ShapesTest, ASettingsWriteGoesOnWhileAPictureDoesNotAnswer)
{
    AddFourPictures(engine);
    const TOwnedKernelHandle answer(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<bool> asked = false;
    std::atomic<bool> answered = false;
    UseFileOpenProbe([&](std::u16string_view path) {
        if (!path.ends_with(u"\\tall.bmp")) return;
        asked = true;
        WaitForSingleObject(answer.Get(), 20000);  // a bound only for a write that waits for it
        answered = true;
    });
    WorkOffTheThread(engine);
    engine.SetFlag(TEngineOption::MatchShapes, true);
    for (const ULONGLONG deadline = GetTickCount64() + 20000; !asked && GetTickCount64() < deadline;)
        Sleep(10);
    EXPECT_TRUE(asked);

    engine.SetFlag(TEngineOption::Random, true);
    EXPECT_FALSE(answered) << "the write waited for the picture";
    EXPECT_EQ(StoredNumber(u"Random"), 1);
    SetEvent(answer.Get());
    WaitUntilIdle(engine);
    UseFileOpenProbe({});
    EXPECT_EQ(ShapesOf(engine)[1].second, TPictureShape::Portrait);
}

// A picture whose drive is away when shapes.dat is written keeps its record, so its header
// is not read again when the drive comes back; a picture removed from the list leaves the
// file.
TEST_F(ShapesTest, APictureAwayWhenTheShapesAreWrittenKeepsItsRecord)
{
    AddFourPictures(engine);
    engine.SetFlag(TEngineOption::MatchShapes, true);
    engine.Flush();
    const TWallpaperFile removed = engine.Files()[0];
    const TWallpaperFile away = engine.Files()[1];
    const std::u16string tall = Scratch(u"pics\\tall.bmp");
    const std::u16string elsewhere = Scratch(u"tall.away");
    ASSERT_TRUE(MoveFileW(ToWide(tall).c_str(), ToWide(elsewhere).c_str()));
    engine.RemoveWallpapers({removed.id});
    engine.AddWallpaperFile(Picture(u"more.bmp", BitmapHeader(500, 100)));
    engine.RebuildList();  // more.bmp's header is read, and shapes.dat written
    engine.Flush();
    const TShapeCache written = ReadShapeCache(engine.ShapesPath());
    EXPECT_TRUE(written.Find(PictureIdentityHash(away), away.fileVersion).has_value());
    EXPECT_FALSE(written.Find(PictureIdentityHash(removed), removed.fileVersion).has_value());

    // Back, with its header spoilt behind the file's back: the kept shape is used.
    const FILETIME awayWritten = LastWrite(elsewhere);
    WriteFileBytes(elsewhere, BitmapHeader(200, 400).replace(0, 2, "XX"));
    SetLastWrite(elsewhere, awayWritten);
    ASSERT_TRUE(MoveFileW(ToWide(elsewhere).c_str(), ToWide(tall).c_str()));
    EXPECT_EQ(ShapesAtNextStart(), (Shapes{{2, TPictureShape::Portrait},
                                           {3, TPictureShape::Square},
                                           {4, TPictureShape::Unknown},
                                           {5, TPictureShape::Landscape}}));
}

// The next start takes the shapes from shapes.dat without reading the headers again (a
// header spoilt behind the file's back keeps its shape), but reads the header of a file
// that changed since.
TEST_F(ShapesTest, NextStartKeepsTheShapesOfFilesThatDidNotChange)
{
    AddFourPictures(engine);
    engine.SetFlag(TEngineOption::MatchShapes, true);
    engine.Flush();

    const std::u16string wide = Scratch(u"pics\\wide.bmp");
    const FILETIME wideWritten = LastWrite(wide);
    WriteFileBytes(wide, BitmapHeader(200, 400).replace(0, 2, "XX"));
    SetLastWrite(wide, wideWritten);
    const std::u16string tall = Picture(u"tall.bmp", BitmapHeader(400, 201));
    SetLastWrite(tall, {wideWritten.dwLowDateTime + 1, wideWritten.dwHighDateTime + 1});
    EXPECT_EQ(ShapesAtNextStart(), (Shapes{{1, TPictureShape::Landscape},
                                           {2, TPictureShape::Landscape},
                                           {3, TPictureShape::Square},
                                           {4, TPictureShape::Unknown}}));
}

}  // namespace
}  // namespace tapistro::test
