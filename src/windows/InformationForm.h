// TInformationForm, the program's message box: a title, a centred message text from
// the language file's numbered messages, and OK.
#pragma once

#include "windows/SecondaryForm.h"

namespace tapistro {

class TInformationForm final : public TSecondaryForm {
public:
    explicit TInformationForm(TFormOwner owner);

    // Fills the window with message N of section "Dialogs" ("<N>Capt", "<N>Txt"), read
    // now, and shows it modally. The texts stay until the next message.
    void ShowInfo(int n);

    const TWindowLabel& Txt() const noexcept { return FTxt; }

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(unsigned virtualKey) override;

private:
    TWindowLabel FTxt;
};

}  // namespace tapistro
