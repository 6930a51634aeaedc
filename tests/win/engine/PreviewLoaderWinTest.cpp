// The preview loader on its own: the newest request wins, what it hands over, and the
// previews it keeps.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "EngineFixture.h"
#include "TestThreads.h"
#include "engine/work/PreviewLoader.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"
#include "win/Win32Handles.h"

namespace tapistro::test {
namespace {

constexpr DWORD kPatience = 10000;

// An empty folder of its own under the tests' scratch folder, as a Windows path.
std::u16string ScratchFolder(const std::string& name)
{
    std::u16string folder = Utf8ToUtf16(std::string(TAPISTRO_TEST_TMP) + "/" + name);
    std::replace(folder.begin(), folder.end(), u'/', u'\\');
    const std::filesystem::path path(ToWide(folder));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return folder;
}

// A decode that records what it was asked for, gives each path its own grey, and holds the
// decode of any path with "held" in it until released.
class RecordingDecode {
public:
    TPictureStatus operator()(const std::u16string& path, std::uint32_t width, std::uint32_t height, TBitmap& out)
    {
        {
            const std::lock_guard lock(mutex_);
            decoded_.push_back(path);
        }
        if (path.find(u"held") != std::u16string::npos) {
            SetEvent(started_.Get());
            WaitForSingleObject(release_.Get(), kPatience);
        }
        out.width = width;
        out.height = height;
        out.pixels.assign(std::size_t{width} * height * 4, static_cast<std::uint8_t>(path.size()));
        return path.find(u"damaged") != std::u16string::npos ? TPictureStatus::Damaged : TPictureStatus::Ok;
    }
    std::vector<std::u16string> Decoded()
    {
        const std::lock_guard lock(mutex_);
        return decoded_;
    }
    bool WaitStarted() { return WaitForSingleObject(started_.Get(), kPatience) == WAIT_OBJECT_0; }
    void Release() { SetEvent(release_.Get()); }

private:
    std::mutex mutex_;
    std::vector<std::u16string> decoded_;
    TOwnedKernelHandle started_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    TOwnedKernelHandle release_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// A loader whose "ready" calls are recorded, as the window's messages would be.
class PreviewLoaderTest : public ::testing::Test {
protected:
    explicit PreviewLoaderTest(TPreviewLoader::TDecode decode = {})
        : loader_(decode ? std::move(decode) : TPreviewLoader::TDecode(std::ref(decode_)), Recorder())
    {
    }

    TPreviewLoader::TReady Recorder()
    {
        return [this](std::uint64_t number) {
            const std::lock_guard lock(mutex_);
            readied_.push_back(number);
            SetEvent(readyEvent_.Get());
        };
    }

    // Waits until request `number` is said to be ready, as the window waits for its message.
    bool WaitReady(std::uint64_t number)
    {
        for (;;) {
            {
                const std::lock_guard lock(mutex_);
                if (std::find(readied_.begin(), readied_.end(), number) != readied_.end()) return true;
            }
            if (WaitForSingleObject(readyEvent_.Get(), kPatience) != WAIT_OBJECT_0) {
                ADD_FAILURE() << "Request " << number << " was not made ready within 10 s";
                return false;
            }
        }
    }
    std::optional<TPreviewResult> Await(std::uint64_t number)
    {
        if (!WaitReady(number)) return std::nullopt;
        return loader_.TakeResult(number);
    }
    std::vector<std::uint64_t> Readied()
    {
        const std::lock_guard lock(mutex_);
        return readied_;
    }

    RecordingDecode decode_;
    std::mutex mutex_;
    std::vector<std::uint64_t> readied_;
    TOwnedKernelHandle readyEvent_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    TPreviewLoader loader_;
};

TEST_F(PreviewLoaderTest, ARequestWaitingIsReplacedAndAnOvertakenDecodeIsNotHandedOver)
{
    const std::uint64_t first = loader_.Request(u"C:\\held.jpg", 40, 30);
    ASSERT_TRUE(decode_.WaitStarted());
    const std::uint64_t second = loader_.Request(u"C:\\second.jpg", 40, 30);
    const std::uint64_t third = loader_.Request(u"C:\\third.jpg", 40, 30);
    decode_.Release();

    const std::optional<TPreviewResult> result = Await(third);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->path, u"C:\\third.jpg");
    EXPECT_EQ(result->status, TPictureStatus::Ok);
    ASSERT_TRUE(result->picture);
    EXPECT_EQ(result->picture->width, 40u);
    EXPECT_EQ(result->picture->height, 30u);
    // The second was never decoded; the first, overtaken while it was, was never said ready.
    EXPECT_EQ(decode_.Decoded(), (std::vector<std::u16string>{u"C:\\held.jpg", u"C:\\third.jpg"}));
    EXPECT_EQ(Readied(), std::vector<std::uint64_t>{third});
    EXPECT_FALSE(loader_.TakeResult(first));
    EXPECT_FALSE(loader_.TakeResult(second));
    EXPECT_FALSE(loader_.TakeResult(third));  // taken once
}

// A result already said ready is not handed over once a newer request, or a cancel, came.
TEST_F(PreviewLoaderTest, AReadyResultOvertakenBeforeItIsTakenIsDropped)
{
    const std::uint64_t ready = loader_.Request(u"C:\\ready.jpg", 8, 8);
    ASSERT_TRUE(WaitReady(ready));
    const std::uint64_t newer = loader_.Request(u"C:\\newer.jpg", 8, 8);
    EXPECT_FALSE(loader_.TakeResult(ready));  // its message is handled only now
    ASSERT_TRUE(Await(newer));

    const std::uint64_t cancelled = loader_.Request(u"C:\\held-then-cancelled.jpg", 8, 8);
    ASSERT_TRUE(decode_.WaitStarted());
    loader_.Cancel();
    decode_.Release();
    const std::uint64_t last = loader_.Request(u"C:\\last.jpg", 8, 8);
    ASSERT_TRUE(Await(last));
    EXPECT_FALSE(loader_.TakeResult(cancelled));
    const std::vector<std::uint64_t> readied = Readied();
    EXPECT_EQ(std::find(readied.begin(), readied.end(), cancelled), readied.end());
}

// A window hidden in the tray asks for no preview and so holds no thread for it; the thread
// a request starts ends with its last result, and the next request starts another.
TEST_F(PreviewLoaderTest, AThreadRunsOnlyWhileARequestWaitsOrDecodes)
{
    const int idle = ThreadsOfThisProcess();
    TPreviewLoader loader(std::ref(decode_), Recorder());
    EXPECT_EQ(ThreadsOfThisProcess(), idle);

    const std::uint64_t first = loader.Request(u"C:\\held.jpg", 8, 8);
    ASSERT_TRUE(decode_.WaitStarted());
    EXPECT_EQ(ThreadsOfThisProcess(), idle + 1);
    decode_.Release();
    ASSERT_TRUE(WaitReady(first));
    EXPECT_TRUE(loader.TakeResult(first));
    EXPECT_TRUE(ThreadsComeBackTo(idle));

    const std::uint64_t second = loader.Request(u"C:\\second.jpg", 8, 8);
    ASSERT_TRUE(WaitReady(second));
    const std::optional<TPreviewResult> result = loader.TakeResult(second);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->path, u"C:\\second.jpg");
    EXPECT_TRUE(ThreadsComeBackTo(idle));
}

// With the program's own decoder: a picture, a file that is no picture, a file that is not there.
class RealDecodeTest : public PreviewLoaderTest {
protected:
    RealDecodeTest() : PreviewLoaderTest(DecodePreview) {}
};

TEST_F(RealDecodeTest, EachOutcomeIsHandedOverWithItsRequest)
{
    const std::u16string notes = ScratchFolder("PreviewLoaderReal") + u"\\notes.txt";
    std::ofstream(std::filesystem::path(ToWide(notes))) << "not a picture";
    const std::u16string png = TestPicture("pngsuite/png/basn2c08.png");

    std::optional<TPreviewResult> result = Await(loader_.Request(png, 20, 10));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, TPictureStatus::Ok);
    ASSERT_TRUE(result->picture);
    EXPECT_EQ(result->picture->pixels.size(), 20u * 10u * 4u);

    result = Await(loader_.Request(notes, 20, 10));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, TPictureStatus::NoDecoder);
    EXPECT_FALSE(result->picture);

    result = Await(loader_.Request(notes + u".gone", 20, 10));
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->error);
    EXPECT_THROW(std::rethrow_exception(result->error), EFOpenError);
}

class PreviewCacheTest : public PreviewLoaderTest {
protected:
    void SetUp() override { folder_ = ScratchFolder("PreviewCache"); }
    std::u16string Picture(const std::string& name, const std::string& content = "pixels")
    {
        const std::u16string path = folder_ + u"\\" + Utf8ToUtf16(name);
        std::ofstream(std::filesystem::path(ToWide(path)), std::ios::binary) << content;
        return path;
    }
    // Decodes made for one more request of `path` in a box of width x height.
    std::size_t DecodesFor(const std::u16string& path, std::uint32_t width = 40, std::uint32_t height = 30)
    {
        const std::size_t before = decode_.Decoded().size();
        const std::optional<TPreviewResult> result = Await(loader_.Request(path, width, height));
        EXPECT_TRUE(result && result->picture && result->picture->width == width);
        return decode_.Decoded().size() - before;
    }

    std::u16string folder_;
};

TEST_F(PreviewCacheTest, TheSameFileInTheSameBoxIsNotDecodedAgainUntilItChanges)
{
    const std::u16string photo = Picture("photo.jpg");
    EXPECT_EQ(DecodesFor(photo), 1u);
    EXPECT_EQ(DecodesFor(photo), 0u);
    EXPECT_EQ(DecodesFor(photo, 80, 60), 1u);  // another box

    Picture("photo.jpg", "other pixels");  // another size
    EXPECT_EQ(DecodesFor(photo), 1u);
    EXPECT_EQ(DecodesFor(photo), 0u);

    // Only the time of the last write moves.
    TOwnedKernelHandle file(
        CreateFileW(ToWide(photo).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(file.Get(), nullptr, nullptr, &written));
    written.dwHighDateTime -= 1;
    ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &written));
    file.Reset();
    EXPECT_EQ(DecodesFor(photo), 1u);
}

TEST_F(PreviewCacheTest, OnlyTheLastPreviewsAreKept)
{
    std::vector<std::u16string> photos;
    for (std::size_t index = 0; index <= TPreviewLoader::kCachedPreviews; ++index)
        photos.push_back(Picture("photo" + std::to_string(index) + ".jpg"));
    for (const std::u16string& photo : photos)
        ASSERT_EQ(DecodesFor(photo), 1u);
    EXPECT_EQ(DecodesFor(photos[1]), 0u);  // the oldest still kept
    EXPECT_EQ(DecodesFor(photos[0]), 1u);  // pushed out by the last
}

}  // namespace
}  // namespace tapistro::test
