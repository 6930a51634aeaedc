#include "engine/WallpaperEngine.h"

#include <chrono>

#include "engine/model/Collection.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/IniFile.h"

namespace tapistro {

namespace {

// Where an engine that no window shows tells its news, and the timer it then drives.
class TNoWindow final : public TEngineListener, public TChangeTimer {
public:
    void ListChanged() override {}
    void SelectRow(std::size_t) override {}
    void CurrentPictureChanged() override {}
    void OptionChanged(TEngineOption) override {}
    void BusyChanged(bool) override {}
    void SettingsNotWritten(const std::exception_ptr&) override {}
    void Start(std::uint32_t) override {}
    void Stop() override {}
};

TNoWindow& NoWindow()
{
    static TNoWindow noWindow;
    return noWindow;
}

}  // namespace

TWallpaperEngine::TWallpaperEngine(TEngineSetup setup) : TWallpaperEngine(NoWindow(), NoWindow(), std::move(setup)) {}

TWallpaperEngine::TWallpaperEngine(TEngineListener& listener, TChangeTimer& timer, TEngineSetup setup)
    : listener_(&listener), timer_(&timer), settingsWriteBehindBytes_(setup.settingsWriteBehindBytes),
      dataFolder_(std::move(setup.dataFolder)), clock_(setup.clock ? *setup.clock : SystemClock()),
      programPath_(setup.programPath.empty() ? ProgramArgument(0) : std::move(setup.programPath)),
      monitors_(&SystemMonitors()), lockScreen_(&SystemLockScreen())
{
    SeedRandom(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Until a poster brings failures back, a failed write behind is raised by Flush.
    settingsCache_.WriteBehind(settingsWriteBehindBytes_, nullptr);
}

void TWallpaperEngine::ShowIn(TEngineListener& listener, TChangeTimer& timer) noexcept
{
    listener_ = &listener;
    timer_ = &timer;
}

void TWallpaperEngine::ShowNowhere() noexcept
{
    ShowIn(NoWindow(), NoWindow());
}

TWallpaperEngine::~TWallpaperEngine()
{
    *shapeReadingStops_ = true;
}

void TWallpaperEngine::SeedRandom(std::uint32_t seed)
{
    random_.seed(seed);
}

std::u16string TWallpaperEngine::SettingsPath() const
{
    return SettingsFilePath(dataFolder_);
}

std::u16string TWallpaperEngine::WallpaperPath() const
{
    return dataFolder_ + u"\\wallpaper.bmp";
}

std::u16string TWallpaperEngine::DeckPath() const
{
    return dataFolder_ + u"\\deck.txt";
}

// The deck is the program's own memory of the round: a missing or damaged file is dealt
// anew, and one that cannot be written is no error either.
void TWallpaperEngine::LoadDeck()
{
    deckWriter_.Wait();
    deck_ = TShuffleDeck();
    try {
        if (std::optional<TShuffleDeck> stored = TShuffleDeck::FromText(ReadFileBytes(DeckPath()))) deck_ = *stored;
    } catch (const std::exception&) {
    }
}

// With a big list the file is most of a megabyte, made and flushed at every random change:
// a copy of the deck is written behind the window's thread, the newest one only.
void TWallpaperEngine::SaveDeck()
{
    deckWriter_.Hand([path = DeckPath(), deck = deck_] {
        try {
            ReplaceFileBytes(path, deck.ToText());
        } catch (const std::exception&) {
        }
    });
}

void TWallpaperEngine::Flush()
{
    deckWriter_.Wait();
    shapesWriter_.Wait();
    Settings().Flush();
}

std::optional<std::size_t> TWallpaperEngine::CurrentRow() const
{
    const std::ptrdiff_t row = RowOfID(files_, currentID_);
    return row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
}

}  // namespace tapistro
