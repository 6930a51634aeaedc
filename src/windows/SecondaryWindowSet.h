// The four secondary windows as the main window reaches them.
#pragma once

#include "app/SecondaryWindows.h"
#include "windows/AboutForm.h"
#include "windows/AdvertForm.h"
#include "windows/FeedbackForm.h"
#include "windows/InformationForm.h"

namespace tapistro {

class TMainForm;

class TSecondaryWindowSet final : public SecondaryWindows {
public:
    // The windows are not owned; they live as long as this set.
    TSecondaryWindowSet(TAboutForm& aboutForm, TAdvertForm& advertForm, TFeedbackForm& feedbackForm,
                        TInformationForm& informationForm) noexcept
        : FAboutForm(aboutForm), FAdvertForm(advertForm), FFeedbackForm(feedbackForm),
          FInformationForm(informationForm)
    {
    }

    void ShowInfo(int n) override { FInformationForm.ShowInfo(n); }
    void ShowAbout() override { FAboutForm.ShowModal(); }
    void ShowAdvert() override { FAdvertForm.ShowModal(); }
    void ShowFeedback() override { FFeedbackForm.ShowModal(); }

private:
    TAboutForm& FAboutForm;
    TAdvertForm& FAdvertForm;
    TFeedbackForm& FFeedbackForm;
    TInformationForm& FInformationForm;
};

// What a secondary window takes from the main window: its handle (owner and place) and
// its button images. The main window must be created first.
TFormOwner FormOwnerOf(const TMainForm& mainForm);

}  // namespace tapistro
