#include "engine/desktop/LockScreenStep.h"

#include "imaging/MonitorRender.h"
#include "imaging/Picture.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"

namespace tapistro {

namespace {

// Whether the lock screen took the file; one that failed in any way did not.
bool Taken(TLockScreen& lockScreen, const std::u16string& path) noexcept
{
    try {
        return lockScreen.SetPicture(path, kLockScreenWaitMilliseconds);
    } catch (...) {
        return false;
    }
}

}  // namespace

std::u16string LockScreenPicturePath(const std::u16string& dataFolder, int which)
{
    return dataFolder + (which == 0 ? u"\\lockscreen-a.bmp" : u"\\lockscreen-b.bmp");
}

void ShowOnLockScreen(const TLockScreenJob& job, const std::u16string& picturePath) noexcept
{
    if (!job.lockScreen || job.width == 0 || job.height == 0) return;
    try {
        const std::u16string first = LockScreenPicturePath(job.dataFolder, 0);
        const std::u16string second = LockScreenPicturePath(job.dataFolder, 1);
        const bool firstShown = HasFile(first);
        const std::u16string& fresh = firstShown ? second : first;
        const std::u16string& shown = firstShown ? first : second;
        TBitmap picture;
        const TFillCut cut = job.keepSubject ? TFillCut::Subject : TFillCut::Centre;
        if (RenderPictureForBox(picturePath, job.width, job.height, TFitMode::Fill, TRgb{}, picture, cut) !=
            TPictureStatus::Ok)
            return;
        WriteBmpFile(picture, fresh);
        // A file the lock screen refused is no picture it shows: the next change may take its name.
        RemoveFileQuietly(Taken(*job.lockScreen, fresh) ? shown : fresh);
    } catch (...) {
    }
}

}  // namespace tapistro
