#include "windows/InformationForm.h"

#include "i18n/LanguageFile.h"
#include "windows/FormLooks.h"

namespace tapistro {

TInformationForm::TInformationForm(TFormOwner owner)
    : TSecondaryForm(std::move(owner), InformationWindowSize), message_(looks::Place(20, 34, 200, 65), looks::Wrapped)
{
}

void TInformationForm::FormCreate()
{
    AddParts({message_});
    SetUpOKBtn(64, 107, LanguageText(TTextId::WndButtonsOK));
}

void TInformationForm::ShowInfo(TInfoMessage message)
{
    SetTitle(LanguageMessageTitle(message));
    SetLabelText(message_, LanguageMessageText(message));
    ShowModal();
}

void TInformationForm::FormShow()
{
    CentreOverMainWindow();
}

bool TInformationForm::FormKeyDown(unsigned virtualKey)
{
    if (virtualKey != VK_RETURN && virtualKey != VK_ESCAPE && virtualKey != VK_SPACE) return false;
    Close();
    return true;
}

}  // namespace tapistro
