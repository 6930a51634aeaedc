// What the main window asks of the watched folders: forgetting those whose pictures the
// user removed. The engine watches them and looks through them.
#include <utility>

#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "i18n/LanguageFile.h"
#include "storage/TextConv.h"

namespace tapistro {

using namespace main_form;

// The change at start comes after the applies the list releases.
void TMainForm::FirstListCame()
{
    if (setup_.changeAtStart && ui_) ui_->Post([this] { ChangeAtStart(); });
}

// Removing pictures forgets no folder; removing every listed picture of one asks once
// whether to stop watching it too.
void TMainForm::OfferToForgetFolders(const std::vector<std::u16string>& folders)
{
    if (folders.empty()) return;
    std::u16string names;
    for (const std::u16string& folder : folders)
        names += (names.empty() ? u"" : u"; ") + folder;
    if (!AskYesNo(LanguageTextWith(TTextId::DialogsForgetFolders, names))) return;
    engine_->ForgetWatchedFolders(folders);
}

bool TMainForm::AskYesNo(const std::u16string& question)
{
    if (setup_.askYesNo) return setup_.askYesNo(question);
    return MessageBoxW(handle_, ToWide(question).c_str(), ToWide(LanguageText(TTextId::MainTitle)).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace tapistro
