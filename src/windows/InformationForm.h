// TInformationForm, the program's message box: a title, a centred message text from
// the language file's numbered messages, and OK.
#pragma once

#include "i18n/Catalogue.h"
#include "windows/SecondaryForm.h"

namespace tapistro {

class TInformationForm final : public TSecondaryForm {
public:
    explicit TInformationForm(TFormOwner owner);

    // Fills the window with the message's title and text from the language file, read
    // now, and shows it modally. The texts stay until the next message.
    void ShowInfo(TInfoMessage message);

    const TWindowLabel& Message() const noexcept { return message_; }

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(unsigned virtualKey) override;

private:
    TWindowLabel message_;
};

}  // namespace tapistro
