// The engine's work off its thread, as the window runs it: adds, looks through watched
// folders, the list's builds and the applies are queued, merged and put in order by the
// engine; what the threads post back runs only while the test waits, so whatever the test
// asks before it waits is asked while the work runs.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "EngineFixture.h"
#include "TestThreads.h"
#include "engine/work/FolderScan.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileIO.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"
#include "win/LockScreen.h"
#include "win/Win32Handles.h"

namespace tapistro::test {
namespace {

using Kind = TApplyRequest::Kind;
using Pictures = std::vector<std::pair<std::u16string, std::int32_t>>;

class WorkTest : public EngineWorkTest {
protected:
    void SetUp() override
    {
        EngineWorkTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
        MakeFile(u"lib\\a.jpg");
        MakeFile(u"lib\\sub\\b.jpg");
        MakeFile(u"other\\o.jpg");
    }

    // Name and ID of each listed picture, in list order.
    Pictures Listed(const TWallpaperEngine& listing) const
    {
        Pictures listed;
        for (const TWallpaperFile& file : listing.Files())
            listed.emplace_back(file.FileName(), file.id);
        return listed;
    }
};

// Each add is looked through on its own thread and taken in the order asked, however long
// the one before takes: none is lost, and the IDs follow the order of the asking.
TEST_F(WorkTest, AnAddAskedForDuringAnAddRunsAfterIt)
{
    WorkOffTheThread(engine);
    engine.AddChosenFolder(Scratch(u"lib"), true);
    engine.AddDroppedPaths({Scratch(u"other")});
    engine.AddChosenFolder(Scratch(u"lib"), true);  // nothing new by then
    EXPECT_TRUE(engine.Busy());
    WaitUntilIdle(engine);
    EXPECT_EQ(Listed(engine), (Pictures{{u"a.jpg", 1}, {u"b.jpg", 2}, {u"o.jpg", 3}}));
    EXPECT_EQ(engine.WatchedFolders(),
              (std::vector<TWatchedFolder>{{Scratch(u"lib"), true}, {Scratch(u"other"), false}}))
        << "a drop takes the choice of subfolders as it was when asked";
    EXPECT_EQ(listener.watchChanges, 3) << "each add tells the window to watch anew";
    EXPECT_TRUE(errors.empty());
}

// The watcher's news of folders that changed while a look runs waits for it; each folder
// is then looked through once, however often it was named.
TEST_F(WorkTest, FolderLooksAskedDuringALookMergeByPath)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    engine.AddChosenFolder(Scratch(u"other"), false);
    std::mutex mutex;
    std::vector<std::u16string> looked;
    engine.UseFolderLook([&](const TWatchedFolder& folder) {
        const std::lock_guard lock(mutex);
        looked.push_back(folder.path);
        return ScanWatchedFolder(folder);
    });
    WorkOffTheThread(engine);

    engine.FoldersChanged({Scratch(u"lib")});
    for (const std::vector<std::u16string>& changed :
         {std::vector<std::u16string>{Scratch(u"other"), Scratch(u"lib")}, {Scratch(u"lib")}}) {
        engine.FoldersChanged(changed);
    }
    engine.FoldersChanged({Scratch(u"other"), Scratch(u"other")});
    WaitUntilIdle(engine);
    EXPECT_EQ(looked, (std::vector<std::u16string>{Scratch(u"lib"), Scratch(u"lib"), Scratch(u"other")}))
        << "the first look, then one look through both";
    EXPECT_TRUE(errors.empty());
}

// A build asked for while one runs is made after it, and the list of the one running,
// read from the file as it was, is not shown; but the first list is shown all the same,
// so a library that keeps changing never keeps the window without its list.
TEST_F(WorkTest, ABuildAskedDuringABuildRunsAgainAndOnlyTheFirstOlderListIsShown)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);  // IDs 1, 2
    const std::string stored = SettingsBytes();
    struct Case {
        const char* what;
        bool firstList;
        std::vector<std::size_t> shown;
    };
    for (const Case& c : {Case{"the first list", true, {2, 3}}, Case{"a later list", false, {3}}}) {
        WriteFileBytes(Settings(), stored);
        TFakeListener listening;
        TWallpaperEngine program{listening, timer, {dataFolder, &clock, u"C:\\Tapistro.exe"}};
        listening.engine = &program;
        if (!c.firstList) program.RebuildList();  // in place
        WorkOffTheThread(program);
        listening.shownRows.clear();

        // The file read once, as the window reads its folders at start: the build then takes
        // the document as it is now, whenever its thread runs, not the file after the add.
        program.WatchedFolders();
        program.RebuildList();
        program.AddWallpaperFile(MakeFile(u"pics\\c.jpg"));  // stored, not listed
        program.RebuildList();
        WaitUntilIdle(program);
        EXPECT_EQ(listening.shownRows, c.shown) << c.what;
        EXPECT_EQ(program.Files().size(), 3u) << c.what;
        EXPECT_EQ(listening.firstLists, 1) << c.what;
    }
    EXPECT_TRUE(errors.empty());
}

// The adds and removals edit the list as they edit the file: a list being built meanwhile
// from the file as it was is never shown over them.
TEST_F(WorkTest, EditsDuringABuildAreNeverUndoneByIt)
{
    for (const char16_t* name : {u"pics\\a.jpg", u"pics\\b.jpg", u"pics\\c.jpg"})
        engine.AddWallpaperFile(MakeFile(name));
    engine.RebuildList();
    WorkOffTheThread(engine);
    listener.shownRows.clear();

    engine.RebuildList();
    engine.RemoveWallpapers({2});
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 3}));
    WaitUntilIdle(engine);
    EXPECT_EQ(listener.shownRows, (std::vector<std::size_t>{2, 2}));

    listener.shownRows.clear();
    engine.RebuildList();
    MakeFile(u"folder\\f.jpg");
    engine.AddChosenFiles({MakeFile(u"chosen\\e.jpg")});
    engine.AddDroppedPaths({MakeFile(u"dropped\\d.jpg")});
    engine.AddChosenFolder(Scratch(u"folder"), false);
    WaitUntilIdle(engine);
    EXPECT_TRUE(std::is_sorted(listener.shownRows.begin(), listener.shownRows.end()))
        << "no list older than an edit is shown";
    EXPECT_EQ(ListedIDs(), (std::vector<std::int32_t>{1, 3, 4, 5, 6}));
    EXPECT_EQ(StoredFileKeys(), ListedIDs());
    EXPECT_TRUE(errors.empty());
}

// A look that ends after the user forgot a folder, or added it again with the other
// choice, adds nothing of it.
TEST_F(WorkTest, ALookThatIsOutOfDateAddsNothingOfItsFolder)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);     // IDs 1, 2
    engine.AddChosenFolder(Scratch(u"other"), false);  // ID 3
    MakeFile(u"lib\\new.jpg");
    MakeFile(u"other\\sub\\deep.jpg");
    MakeFile(u"other\\new.jpg");
    WorkOffTheThread(engine);

    engine.LookThroughFolders({{Scratch(u"lib"), true}, {Scratch(u"other"), true}});
    engine.RemoveWallpapers({1, 2});
    engine.ForgetWatchedFolders({Scratch(u"lib")});
    WaitUntilIdle(engine);
    EXPECT_EQ(Listed(engine), (Pictures{{u"o.jpg", 3}})) << "neither look is the folder as it is watched now";
    EXPECT_EQ(engine.WatchedFolders(), (std::vector<TWatchedFolder>{{Scratch(u"other"), false}}));
}

// At start the applies wait for the first list: a change and a row asked for before it
// come once it is there, in order, after the window heard of it.
TEST_F(WorkTest, TheFirstListReleasesTheHeldApplies)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.SetFlag(TEngineOption::Random, false);
    TFakeListener listening;
    TWallpaperEngine program{listening, timer, {dataFolder, &clock, u"C:\\Tapistro.exe"}};
    listening.engine = &program;
    program.LoadSettings();
    WorkOffTheThread(program);

    program.BeginWork(program.WatchedFolders());
    program.Apply({Kind::Change});
    program.Apply({Kind::Apply, 3});
    EXPECT_TRUE(program.Files().empty());
    EXPECT_FALSE(program.Applying()) << "nothing is drawn on an empty list";
    WaitUntilIdle(program);
    EXPECT_EQ(listening.firstLists, 1);
    EXPECT_EQ(listening.currentChangesAtFirstList, 0);
    EXPECT_EQ(listening.currentChanges, 2);
    EXPECT_EQ(StoredText(u"Main", u"History"), u"1,3");
    EXPECT_TRUE(errors.empty());
}

// A lock screen that holds each picture it is given until the test releases it, as the
// system's may for up to its wait.
class THeldLockScreen final : public TLockScreen {
public:
    bool Available() override { return true; }
    bool SetPicture(const std::u16string&, std::uint32_t) override
    {
        SetEvent(started.Get());
        WaitForSingleObject(release.Get(), 10000);
        return true;
    }
    TOwnedKernelHandle started{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    TOwnedKernelHandle release{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// The session's end waits for a drawing only up to its bound: the desktop may then still
// change, but the session is not held for ever. Its own news records it afterwards.
TEST_F(WorkTest, TheSessionsEndWaitsForADrawingOnlyUpToItsBound)
{
    AddPictures({u"a.png", u"b.png"});
    engine.SetFlag(TEngineOption::Random, false);
    ApplyWallpaper(1);
    THeldLockScreen lockScreen;
    engine.UseLockScreen(lockScreen);
    engine.SetFlag(TEngineOption::LockScreen, true);
    WorkOffTheThread(engine);
    engine.Apply({Kind::Change});
    ASSERT_EQ(WaitForSingleObject(lockScreen.started.Get(), 10000), WAIT_OBJECT_0);
    engine.SessionEnds(std::chrono::milliseconds(100), [](const std::function<void()>& step) { step(); });
    EXPECT_TRUE(engine.Applying());
    EXPECT_EQ(StoredNumber(u"CurrentID"), 1);
    SetEvent(lockScreen.release.Get());
    WaitUntilIdle(engine);
    EXPECT_EQ(StoredNumber(u"CurrentID"), 2);
    EXPECT_TRUE(errors.empty());
}

// With a big library settings.ini is written behind the thread. A write that fails there
// comes back through the poster: the list shows what the file holds again, and the
// failure is told once, however many writes failed.
TEST_F(WorkTest, AFailedWriteBehindIsToldOnceAndTheListIsBuiltFromTheFileAgain)
{
    AddPictures({u"a.png", u"b.png"});
    TFakeListener listening;
    TEngineSetup setup{dataFolder, &clock, u"C:\\Tapistro.exe"};
    setup.settingsWriteBehindBytes = 0;
    TWallpaperEngine program{listening, timer, setup};
    listening.engine = &program;
    program.LoadSettings();
    WorkOffTheThread(program);
    program.BeginWork({});
    WaitUntilIdle(program);
    ASSERT_EQ(program.Files().size(), 2u);

    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_READONLY);
    program.RemoveWallpapers({1});
    program.RemoveWallpapers({2});
    EXPECT_TRUE(program.Files().empty()) << "the rows go at once";
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while ((listening.writeFailures.empty() || program.Files().size() != 2) && GetTickCount64() < deadline) {
        MSG message{};
        if (PeekMessageW(&message, ui.Window(), 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
        WaitUntilIdle(program);
    }
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(listening.writeFailures.size(), 1u);
    try {
        std::rethrow_exception(listening.writeFailures[0]);
    } catch (const EWideError& failure) {
        EXPECT_EQ(failure.Message(), u"Unable to write to " + Settings());
    }
    EXPECT_EQ(program.Files().size(), 2u);
    EXPECT_NO_THROW(program.Flush()) << "told already";
    EXPECT_TRUE(errors.empty());
}

// The focused row's preview, with a decode that holds each picture named "held" until it
// is released, so that the test overtakes it while it is decoded.
class PreviewTest : public WorkTest {
protected:
    static constexpr DWORD kPatience = 10000;

    void SetUp() override
    {
        WorkTest::SetUp();
        for (const char16_t* name : {u"held1.jpg", u"held2.jpg", u"c.jpg", u"d.jpg"})
            engine.AddWallpaperFile(MakeFile(u"pics\\" + std::u16string(name)));
        engine.RebuildList();
        engine.UsePreviewDecode(
            [this](const std::u16string& path, std::uint32_t width, std::uint32_t height, TBitmap& preview) {
                if (path.find(u"held") != std::u16string::npos) {
                    SetEvent(started_.Get());
                    WaitForSingleObject(release_.Get(), kPatience);
                }
                preview.width = width;
                preview.height = height;
                preview.pixels.assign(std::size_t{width} * height * 4, 0);
                return TPictureStatus::Ok;
            });
        WorkOffTheThread(engine);
    }

    // Runs what was posted back once the preview's thread has ended, by when every answer
    // it had to give has been posted.
    void WaitForPreviews(int idleThreads)
    {
        ASSERT_TRUE(ThreadsComeBackTo(idleThreads));
        MSG message{};
        while (PeekMessageW(&message, ui.Window(), 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }

    TOwnedKernelHandle started_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    TOwnedKernelHandle release_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

// A preview overtaken while it is decoded never reaches the window, whether other rows were
// asked for meanwhile or the selection was cleared; the newest comes on the window's thread.
TEST_F(PreviewTest, OnlyTheNewestRequestsPreviewReachesTheWindow)
{
    struct Case {
        const char* what;
        std::size_t heldRow;
        std::function<void()> overtake;
        std::vector<std::u16string> shown;
    };
    const std::vector<Case> cases{
        {"other rows asked for",
         0,
         [this] {
             engine.ShowPreview(2, 40, 30);
             engine.ShowPreview(3, 40, 30);
         },
         {Scratch(u"pics\\d.jpg")}},
        {"the selection cleared", 1, [this] { engine.CancelPreview(); }, {}},
    };
    const int idle = ThreadsOfThisProcess();
    for (const Case& c : cases) {
        listener.previews.clear();
        ASSERT_TRUE(engine.ShowPreview(c.heldRow, 40, 30)) << c.what;
        EXPECT_TRUE(engine.PreviewPending()) << c.what;
        ASSERT_EQ(WaitForSingleObject(started_.Get(), kPatience), WAIT_OBJECT_0) << c.what;
        c.overtake();
        SetEvent(release_.Get());
        WaitForPreviews(idle);
        EXPECT_EQ(listener.previews, c.shown) << c.what;
        EXPECT_FALSE(engine.PreviewPending()) << c.what;
    }
    EXPECT_EQ(listener.previewThread, std::this_thread::get_id());
    EXPECT_TRUE(errors.empty());
}

// A share that sleeps until the test answers (20 s at most, a bound only for a close that
// waits for it), for the paths that end so.
struct TSleepingShare {
    std::u16string ending;
    std::atomic<bool> asleep = false;
    std::atomic<bool> answered = false;
    TOwnedKernelHandle answer{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    bool Holds(std::u16string_view path)
    {
        if (!path.ends_with(ending)) return false;
        asleep = true;
        WaitForSingleObject(answer.Get(), 20000);
        answered = true;
        return true;
    }
    bool FellAsleep() const
    {
        for (const ULONGLONG deadline = GetTickCount64() + 20000; GetTickCount64() < deadline; Sleep(10))
            if (asleep) return true;
        return false;
    }
};

// The close lets a look held by a share go: it returns while the share sleeps, and nothing
// of the look is taken after it.
void ExpectTheCloseLeavesTheShare(TWallpaperEngine& closing, TSleepingShare& share)
{
    ASSERT_TRUE(share.FellAsleep());
    closing.FinishWork([](const std::function<void()>& step) { step(); });
    EXPECT_FALSE(share.answered) << "the close waited for the share";
    EXPECT_FALSE(closing.Busy());
    SetEvent(share.answer.Get());
}

// The engine watches its folders itself: a picture copied into one is listed once the
// changes are quiet. The watch of a folder dropped on the window whose share sleeps holds
// neither the add nor the close.
TEST_F(WorkTest, TheEngineWatchesItsFoldersAndItsCloseWaitsForNoShare)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    auto share = std::make_shared<TSleepingShare>();
    share->ending = u"\\other";
    engine.UseFolderProbe([share](const std::wstring& folder) {
        return !share->Holds(std::u16string(folder.begin(), folder.end())) && IsFolderNow(folder);
    });
    engine.UseFolderTimes({50, 100});
    WorkOffTheThread(engine);
    engine.BeginWork(engine.WatchedFolders());
    WaitUntilIdle(engine);
    ASSERT_EQ(engine.Files().size(), 2u);

    MakeFile(u"lib\\c.jpg");
    for (const ULONGLONG deadline = GetTickCount64() + 20000;
         engine.Files().size() < 3 && GetTickCount64() < deadline;) {
        MSG message{};
        if (PeekMessageW(&message, ui.Window(), 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else
            Sleep(10);
    }
    EXPECT_EQ(engine.Files().size(), 3u) << "the new picture is listed";

    engine.AddDroppedPaths({Scratch(u"other")});
    WaitUntilIdle(engine);
    EXPECT_TRUE(errors.empty());
    ExpectTheCloseLeavesTheShare(engine, *share);
}

TEST_F(WorkTest, TheCloseLetsALookThroughASleepingFolderGo)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    auto share = std::make_shared<TSleepingShare>();
    share->ending = u"\\lib";
    engine.UseFolderLook([share](const TWatchedFolder& folder) {
        share->Holds(folder.path);
        return ScanWatchedFolder(folder);
    });
    WorkOffTheThread(engine);
    engine.LookThroughFolders(engine.WatchedFolders());
    ExpectTheCloseLeavesTheShare(engine, *share);
}

TEST_F(WorkTest, TheCloseLetsTheReadingOfASleepingPicturesHeaderGo)
{
    engine.AddChosenFolder(Scratch(u"lib"), true);
    auto share = std::make_shared<TSleepingShare>();
    share->ending = u"\\a.jpg";
    UseFileOpenProbe([share](std::u16string_view path) { share->Holds(path); });
    WorkOffTheThread(engine);
    engine.SetFlag(TEngineOption::MatchShapes, true);
    ExpectTheCloseLeavesTheShare(engine, *share);
    UseFileOpenProbe({});
}

}  // namespace
}  // namespace tapistro::test
