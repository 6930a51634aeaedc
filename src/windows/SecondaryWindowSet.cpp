#include "windows/SecondaryWindowSet.h"

#include "app/MainForm.h"

namespace tapistro {

TFormOwner FormOwnerOf(const TMainForm& mainForm)
{
    TFormOwner owner;
    owner.MainWindow = mainForm.Handle();
    owner.ButtonImages = mainForm.Btn112x27Images();
    return owner;
}

}  // namespace tapistro
