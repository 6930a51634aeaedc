// The preview of the focused row: the engine asks its loader and hands the window only the
// answer to the newest request, so a row passed over on the way is neither shown nor
// reported.
#include <utility>

#include "engine/WallpaperEngine.h"

namespace tapistro {

// The loader's thread only posts the request's number: the answer stays in the loader
// until it is taken here, so one posted after the window's TUiThread is gone leaves
// nothing behind.
void TWallpaperEngine::StartPreviews()
{
    previewLoader_ = std::make_unique<TPreviewLoader>(previewDecode_, [this, post = post_](std::uint64_t number) {
        post([this, number] { PreviewDecoded(number); });
    });
}

// The window's list may still report changes while it is destroyed, after FinishWork.
bool TWallpaperEngine::ShowPreview(std::size_t row, std::uint32_t width, std::uint32_t height)
{
    if (!previewLoader_ || row >= files_.size()) return false;
    previewWanted_ = previewLoader_->Request(files_[row].FullPath(), width, height);
    return true;
}

void TWallpaperEngine::CancelPreview()
{
    if (previewLoader_) previewLoader_->Cancel();
    previewWanted_ = 0;
}

// An answer overtaken by a newer request, or by a cancel, is not taken. The listener's
// failure to show it (a damaged picture is reported) leaves nothing waiting.
void TWallpaperEngine::PreviewDecoded(std::uint64_t number)
{
    if (!previewLoader_) return;
    std::optional<TPreviewResult> preview = previewLoader_->TakeResult(number);
    if (!preview) return;
    previewWanted_ = 0;
    listener_->PreviewReady(std::move(*preview));
}

}  // namespace tapistro
