#include "i18n/Catalogue.h"

#include <array>
#include <stdexcept>

#include "storage/CustomIniFile.h"

namespace tapistro {

namespace {

constexpr std::u16string_view DefaultFilter =
    u"All images|*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.webp;*.avif;*.heic;*.heif;*.jxl;*.tif;*.tiff;*.jxr;*.wdp|"
    u"JPEG images|*.jpg;*.jpeg|PNG images|*.png|BMP images|*.bmp|GIF images|*.gif|WebP images|*.webp|"
    u"AVIF images|*.avif|HEIF images|*.heic;*.heif|JPEG XL images|*.jxl|TIFF images|*.tif;*.tiff|"
    u"JPEG XR images|*.jxr;*.wdp";

constexpr std::array<TCatalogueEntry, static_cast<std::size_t>(TextId::Count)> Entries{{
    {TextId::MainTitle, u"Main", u"Title", u"Tapistro"},
    {TextId::MainAddFile, u"Main", u"AddFile", u"Add files..."},
    {TextId::MainAddFolder, u"Main", u"AddFolder", u"Add folder..."},
    {TextId::MainDel, u"Main", u"Del", u"Remove"},
    {TextId::MainRunOnStartup, u"Main", u"RunOnStartup", u"Run Tapistro on Windows startup"},
    {TextId::MainChgOnStartup, u"Main", u"ChgOnStartup", u"Change wallpaper on Windows startup"},
    {TextId::MainChgOnTimer1, u"Main", u"ChgOnTimer1", u"Change wallpaper every"},
    {TextId::MainChgOnTimer2, u"Main", u"ChgOnTimer2", u"minutes"},
    {TextId::MainChgNow, u"Main", u"ChgNow", u"Change wallpaper now"},
    {TextId::MainPos, u"Main", u"Pos", u"Position:"},
    {TextId::MainRandom, u"Main", u"Random", u"Random sequence"},
    {TextId::MainNoSelect, u"Main", u"NoSelect", u"No wallpaper selected"},
    {TextId::MainAuto, u"Main", u"Auto", u"Automatic"},
    {TextId::MainCenter, u"Main", u"Center", u"Center"},
    {TextId::MainTile, u"Main", u"Tile", u"Tile"},
    {TextId::MainStretch, u"Main", u"Stretch", u"Stretch"},
    {TextId::MainFill, u"Main", u"Fill", u"Fill"},
    {TextId::MainFit, u"Main", u"Fit", u"Fit"},
    {TextId::MainSpan, u"Main", u"Span", u"Span"},
    {TextId::MainPerMonitor, u"Main", u"PerMonitor", u"Different picture on each monitor"},
    {TextId::MainFilter, u"Main", u"Filter", DefaultFilter},
    {TextId::MainShowTray, u"Main", u"ShowTray", u"Show Tapistro"},
    {TextId::MainClose, u"Main", u"Close", u"Close"},
    {TextId::MainSelAll, u"Main", u"SelAll", u"Select all"},
    {TextId::MainHelp, u"Main", u"Help", u"Tapistro Help"},
    {TextId::MainAbout, u"Main", u"About", u"About..."},
    {TextId::MainNext, u"Main", u"Next", u"Next picture"},
    {TextId::MainPrevious, u"Main", u"Previous", u"Previous picture"},
    {TextId::MainPause, u"Main", u"Pause", u"Pause changes"},
    {TextId::MainOpenCurrent, u"Main", u"OpenCurrent", u"Open current picture"},
    {TextId::MainShowCurrent, u"Main", u"ShowCurrent", u"Show current picture in folder"},
    {TextId::MainRemoveCurrent, u"Main", u"RemoveCurrent", u"Remove current picture from list"},
    // %s: the keys, as written in [Hotkeys] of settings.ini.
    {TextId::MainHotkeyTaken, u"Main", u"HotkeyTaken", u"Another program already uses %s."},
    {TextId::Dialogs1Txt, u"Dialogs", u"1Txt", u"Select folder containing wallpapers"},
    // The folder browser's check box.
    {TextId::Dialogs1Subfolders, u"Dialogs", u"1Subfolders", u"Include subfolders"},
    // Asked when the removed rows were every listed picture of watched folders; %s: the
    // folders, "; " between them.
    {TextId::DialogsForgetFolders, u"Dialogs", u"ForgetFolders",
     u"Every listed picture of %s is removed. Stop watching it for new pictures too?"},
    {TextId::WndButtonsOK, u"WndButtons", u"OK", u"OK"},
    {TextId::WndButtonsDontShow, u"WndButtons", u"DontShow", u"Don't show this window again"},
    {TextId::AdvertTitle, u"Advert", u"Title", u"BRISKO"},
    {TextId::AdvertLine0, u"Advert", u"Line0", u"Have a slow PC or system errors?"},
    {TextId::AdvertLine1, u"Advert", u"Line1", u"Brisko makes your PC error-free and more efficient!"},
    {TextId::AdvertLine2, u"Advert", u"Line2", u"Try"},
    {TextId::AdvertLine3, u"Advert", u"Line3", u"- free 30 day trial"},
    {TextId::AdvertLine4, u"Advert", u"Line4", u"Only now you can get a unique discount - 20% off!"},
    {TextId::AdvertLine5, u"Advert", u"Line5", u"Buy now!"},
    {TextId::FeedbackTitle, u"Feedback", u"Title", u"Feedback"},
    {TextId::FeedbackLine0, u"Feedback", u"Line0", u"Do you like the software?"},
    {TextId::FeedbackLine1, u"Feedback", u"Line1",
     u"Please, give us your suggestions and comments how to improve Tapistro."},
    {TextId::FeedbackLine2, u"Feedback", u"Line2", u"We appreciate any kind of feedback!"},
    {TextId::FeedbackLine3, u"Feedback", u"Line3", u"Click here to send a letter!"},
    {TextId::FeedbackLine4, u"Feedback", u"Line4", u"Join mailing list"},
    {TextId::AboutTitle, u"About", u"Title", u"About"},
    {TextId::AboutVer, u"About", u"Ver", u"Version:"},
    {TextId::AboutInet, u"About", u"Inet", u"Internet:"},
    {TextId::AboutMail, u"About", u"Mail", u"E-Mail:"},
}};

constexpr bool EntriesInIdOrder()
{
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (static_cast<std::size_t>(Entries[i].Id) != i) return false;
    return true;
}
static_assert(EntriesInIdOrder(), "the catalogue table must list the texts in TextId order");

constexpr std::u16string_view DialogsSection = u"Dialogs";

std::u16string NumberedKey(int n, std::u16string_view suffix)
{
    std::u16string key;
    for (char digit : std::to_string(n))
        key.push_back(static_cast<char16_t>(digit));
    key.append(suffix);
    return key;
}

}  // namespace

std::span<const TCatalogueEntry> Catalogue()
{
    return Entries;
}

const TCatalogueEntry& CatalogueEntry(TextId id)
{
    const auto index = static_cast<std::size_t>(id);
    if (index >= Entries.size()) throw std::out_of_range("no such catalogue text");
    return Entries[index];
}

std::u16string ReadCatalogueText(const TCustomIniFileW& file, TextId id)
{
    const TCatalogueEntry& entry = CatalogueEntry(id);
    return file.ReadText(entry.Section, entry.Key, entry.Default);
}

std::u16string MessageTitleKey(InfoMessage message)
{
    return NumberedKey(static_cast<int>(message), u"Capt");
}

std::u16string MessageTextKey(InfoMessage message)
{
    return NumberedKey(static_cast<int>(message), u"Txt");
}

std::u16string ReadMessageTitle(const TCustomIniFileW& file, InfoMessage message)
{
    return file.ReadText(DialogsSection, MessageTitleKey(message), u"");
}

std::u16string ReadMessageText(const TCustomIniFileW& file, InfoMessage message)
{
    return file.ReadText(DialogsSection, MessageTextKey(message), u"");
}

}  // namespace tapistro
