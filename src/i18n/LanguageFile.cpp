#include "i18n/LanguageFile.h"

#include <utility>

#ifdef _WIN32
#include "storage/FileHelpers.h"
#include "storage/PathParts.h"
#endif

namespace tapistro {

std::unique_ptr<TMemIniFileW> LanguageFile;

namespace {

// Stands in for the file while none is open, so that every lookup gives its default.
const TMemIniFileW& CurrentFile()
{
    static const TMemIniFileW empty{std::u16string()};
    return LanguageFile ? *LanguageFile : empty;
}

}  // namespace

void OpenLanguageFile(std::u16string path)
{
    LanguageFile = std::make_unique<TMemIniFileW>(std::move(path));
}

void CloseLanguageFile() noexcept
{
    LanguageFile.reset();
}

std::u16string LanguageText(TTextId id)
{
    return ReadCatalogueText(CurrentFile(), id);
}

std::u16string LanguageTextWith(TTextId id, const std::u16string& insert)
{
    std::u16string text = LanguageText(id);
    const std::size_t place = text.find(u"%s");
    if (place != std::u16string::npos) text.replace(place, 2, insert);
    return text;
}

std::u16string LanguageMessageTitle(TInfoMessage message)
{
    return ReadMessageTitle(CurrentFile(), message);
}

std::u16string LanguageMessageText(TInfoMessage message)
{
    return ReadMessageText(CurrentFile(), message);
}

#ifdef _WIN32
std::u16string LanguageFilePath()
{
    return FolderOf(ProgramArgument(0)) + u"\\language.ini";
}
#endif

}  // namespace tapistro
