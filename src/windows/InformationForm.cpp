#include "windows/InformationForm.h"

#include "i18n/LanguageFile.h"
#include "windows/FormLooks.h"

namespace tapistro {

TInformationForm::TInformationForm(TFormOwner owner)
    : TSecondaryForm(std::move(owner), InformationWindowSize),
      FTxt(looks::Place(20, 34, 200, 65), looks::Wrapped)
{
}

void TInformationForm::FormCreate()
{
    AddParts({FTxt});
    SetUpOKBtn(64, 107, LanguageText(TextId::WndButtonsOK));
}

void TInformationForm::ShowInfo(int n)
{
    SetTitle(LanguageMessageTitle(n));
    SetLabelText(FTxt, LanguageMessageText(n));
    ShowModal();
}

void TInformationForm::FormShow() { CentreOverMainWindow(); }

bool TInformationForm::FormKeyDown(unsigned virtualKey)
{
    if (virtualKey != VK_RETURN && virtualKey != VK_ESCAPE && virtualKey != VK_SPACE)
        return false;
    OKBtnClick();
    return true;
}

}  // namespace tapistro
