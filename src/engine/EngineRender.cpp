// Planning what a drawing puts on the monitors, and the redraw after the monitors changed.
#include <algorithm>
#include <functional>
#include <utility>

#include "engine/model/Collection.h"
#include "engine/choosing/NextPicture.h"
#include "engine/settings/SettingsFile.h"
#include "engine/WallpaperEngine.h"

namespace tapistro {

namespace {

// Pictures of the change order a drawing may try beyond one for each further monitor,
// for those that turn out damaged.
constexpr std::size_t kSparePictures = 8;

using TWantedShape = std::optional<TPictureShape>;  // nothing: any picture fits

// The change orders the monitors after the primary take their pictures from: one for each
// shape they want (one for them all when pictures are not matched), asked monitor by
// monitor in turn, so the first pictures give each monitor one.
class TMonitorOrders {
public:
    TMonitorOrders(std::vector<TWantedShape> monitorShapes, const std::function<TChangeOrder(TWantedShape)>& orderFor)
        : monitorShapes_(std::move(monitorShapes))
    {
        for (const TWantedShape& shape : monitorShapes_) {
            if (std::find(orderShapes_.begin(), orderShapes_.end(), shape) != orderShapes_.end()) continue;
            orderShapes_.push_back(shape);
            orders_.push_back(orderFor(shape));
        }
        spent_.assign(orders_.size(), false);
    }

    struct TChosen {
        std::int32_t id = 0;
        TWantedShape chosenFor;
    };

    // The next monitor's next picture, passing over the orders that have none left.
    std::optional<TChosen> Next()
    {
        while (std::find(spent_.begin(), spent_.end(), false) != spent_.end()) {
            const TWantedShape& shape = monitorShapes_[turn_++ % monitorShapes_.size()];
            const auto order = static_cast<std::size_t>(std::find(orderShapes_.begin(), orderShapes_.end(), shape) -
                                                        orderShapes_.begin());
            if (spent_[order]) continue;
            if (const std::optional<std::int32_t> next = orders_[order].Next()) return TChosen{*next, shape};
            spent_[order] = true;
        }
        return std::nullopt;
    }

private:
    std::vector<TWantedShape> monitorShapes_;  // of each monitor after the primary
    std::vector<TWantedShape> orderShapes_;
    std::vector<TChangeOrder> orders_;
    std::vector<bool> spent_;
    std::size_t turn_ = 0;
};

}  // namespace

TDrawJob TWallpaperEngine::PlanDraw(const std::vector<std::int32_t>& wanted)
{
    HoldTimer();
    TDrawJob job;
    job.wallpaperPath = WallpaperPath();
    job.placement = options_.placement;
    job.wallpaperSystem = wallpaperSystem_;
    for (const std::int32_t id : wanted) {
        const std::ptrdiff_t row = RowOfID(files_, id);
        // A picture no longer listed keeps its monitor's place in the list and is passed over.
        job.wanted.push_back({id, row >= 0 ? files_[static_cast<std::size_t>(row)].FullPath() : std::u16string()});
    }
    job.lockScreen = LockScreenJob();
    const TPlacement placement = options_.placement;
    if (!IsRenderedPlacement(placement)) {
        job.screen = PrimaryScreenSize();
        return job;
    }
    job.monitors = monitors_->Monitors();
    job.background = monitors_->BackgroundColour();
    job.picturePerMonitor = options_.picturePerMonitor;
    job.keepSubject = KeepsSubject();
    if (job.picturePerMonitor && placement != TPlacement::Span && job.monitors.size() > 1) {
        job.monitorShapes = WantedShapes(job.monitors);
        job.more = MorePictures(wanted.front(), job.monitorShapes, job.monitors.size());
    }
    return job;
}

// The option counts where it is usable: a cut of the placement's own (Fill, Span), and the
// lock screen's Fill beside such a desktop.
bool TWallpaperEngine::KeepsSubject() const
{
    return InEffect(TEngineOption::KeepSubject);
}

std::vector<TPictureShape> TWallpaperEngine::WantedShapes(const std::vector<TMonitorArea>& monitors) const
{
    if (!ShapesMatched() || monitors.empty()) return {};
    if (options_.placement == TPlacement::Span) {
        const TDesktopBox box = BoxAround(monitors);
        return {ShapeOf(box.width, box.height)};
    }
    std::vector<TPictureShape> shapes;
    for (const TMonitorArea& monitor : monitors)
        shapes.push_back(ShapeOf(monitor.width, monitor.height));
    return shapes;
}

// Asks for the monitors only when their shapes count.
std::optional<TPictureShape> TWallpaperEngine::PrimaryShape() const
{
    if (!ShapesMatched()) return std::nullopt;
    const std::vector<TPictureShape> shapes = WantedShapes(monitors_->Monitors());
    return shapes.empty() ? std::nullopt : std::optional<TPictureShape>(shapes.front());
}

bool TWallpaperEngine::ShapesMatched() const
{
    return InEffect(TEngineOption::MatchShapes);
}

// The monitors after the primary take the change order's next pictures: the following rows
// in list order, distinct ones from the deck at random. They are read from a copy of the
// deck; only those the drawing tries leave the deck itself (TakeMorePictures). When the
// pictures are matched, a monitor of the primary's shape goes on after the primary, one of
// another shape after the last picture of its shape shown: each shape goes through the
// list as a single monitor of it would.
std::vector<TPictureRef> TWallpaperEngine::MorePictures(std::int32_t primary,
                                                        const std::vector<TPictureShape>& monitorShapes,
                                                        std::size_t monitors)
{
    TShuffleDeck deck = deck_;
    std::mt19937 random = random_;
    const auto shapeOf = [&](std::size_t monitor) {
        return monitorShapes.empty() ? TWantedShape() : TWantedShape(monitorShapes[monitor]);
    };
    std::vector<TWantedShape> shapes;
    for (std::size_t monitor = 1; monitor < monitors; ++monitor)
        shapes.push_back(shapeOf(monitor));
    TMonitorOrders orders(std::move(shapes), [&](TWantedShape shape) {
        const std::int32_t after = shape == shapeOf(0) ? primary : LastShownFitting(shape);
        return TChangeOrder(files_, after, options_.random ? &deck : nullptr, random, shape);
    });
    std::vector<TPictureRef> more;
    const std::size_t count = monitors - 1 + kSparePictures;
    for (auto next = orders.Next(); next && more.size() < count; next = orders.Next()) {
        const bool taken =
            next->id == primary ||
            std::any_of(more.begin(), more.end(), [&](const TPictureRef& picture) { return picture.id == next->id; });
        if (taken) continue;
        const TWallpaperFile& file = files_[static_cast<std::size_t>(RowOfID(files_, next->id))];
        more.push_back({next->id, file.FullPath(), next->chosenFor.value_or(TPictureShape::Unknown)});
    }
    return more;
}

// By their IDs, not by drawing as many again: an add or a rescan during the drawing moved
// the deck and the generator, and the same draws would now deal other pictures.
void TWallpaperEngine::TakeMorePictures(std::int32_t primary, const std::vector<std::int32_t>& tried)
{
    if (tried.empty() || !options_.random) return;
    deck_.Take(tried, files_, primary, random_);
    operation_->deckUsed = true;
}

void TWallpaperEngine::CommitRedraw(const TDrawResult& result)
{
    monitorPictures_ = result.shown;
    TakeMorePictures(currentID_, result.moreTried);
    Settings().Update([&](TIniDocument& settings) {
        settings.SetValue(setting::MonitorPictures.section, setting::MonitorPictures.name, FormatIDList(result.shown));
    });
}

std::int32_t TWallpaperEngine::LastShownID() const
{
    return LastShownFitting(PrimaryShape());
}

std::int32_t TWallpaperEngine::LastShownFitting(std::optional<TPictureShape> shape) const
{
    const bool eachItsOwn = options_.picturePerMonitor && IsRenderedPlacement(options_.placement);
    if (!eachItsOwn || monitorPictures_.empty() || monitorPictures_.front() != currentID_) return currentID_;
    if (!shape) return monitorPictures_.back();
    const auto fits = std::find_if(monitorPictures_.rbegin(), monitorPictures_.rend(), [&](std::int32_t id) {
        const std::ptrdiff_t row = RowOfID(files_, id);
        return row >= 0 && ShapeFits(files_[static_cast<std::size_t>(row)].shape, *shape);
    });
    return fits != monitorPictures_.rend() ? *fits : monitorPictures_.back();
}

}  // namespace tapistro
