// LanguageFile: the language file beside the program, read once into memory when the
// main window is created and freed when it is destroyed. Every window takes its texts
// through it; while it is not open every text is its built-in default.
#pragma once

#include <memory>
#include <string>

#include "i18n/Catalogue.h"
#include "storage/MemIniFile.h"

namespace tapistro {

extern std::unique_ptr<TMemIniFileW> LanguageFile;

// Reads the file into LanguageFile (a missing file gives an empty catalogue). A file
// that exists but cannot be read raises the storage layer's open error.
void OpenLanguageFile(std::u16string path);
void CloseLanguageFile() noexcept;

// Texts through LanguageFile.
std::u16string LanguageText(TTextId id);
// The text with its first "%s" replaced by `insert` (a translation without one shows as it is).
std::u16string LanguageTextWith(TTextId id, const std::u16string& insert);
std::u16string LanguageMessageTitle(TInfoMessage message);
std::u16string LanguageMessageText(TInfoMessage message);

#ifdef _WIN32
// "language.ini" in the folder of the program file.
std::u16string LanguageFilePath();
#endif

}  // namespace tapistro
