#include "windows/ExitForm.h"

#include <stdexcept>

#include "i18n/LanguageFile.h"

namespace tapistro {

namespace {

std::u16string TextOf(const TExitText& text)
{
    if (const TextId* translated = std::get_if<TextId>(&text))
        return LanguageText(*translated);
    return std::u16string(std::get<std::u16string_view>(text));
}

TWindowLabel LabelOf(const TExitLabelRow& row)
{
    if (row.AutoSized)
        return TWindowLabel::AutoSized(row.Place.left, row.Place.top, row.Look);
    return TWindowLabel(row.Place, row.Look);
}

// The part of `parts` whose row in `rows` has that name.
template <typename Part, typename Row>
const Part& Named(const std::vector<Part>& parts, const std::vector<Row>& rows, std::string_view name)
{
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (rows[index].Name == name)
            return parts[index];
    throw std::out_of_range("no part named " + std::string(name));
}

}  // namespace

TExitForm::TExitForm(TFormOwner owner, const TExitWindowLayout& layout, std::u16string settingsPath)
    : TSecondaryForm(std::move(owner), layout.ClientSize), FLayout(layout),
      FDontShow(std::move(settingsPath), layout.DontShowSetting, layout.DontShowTop)
{
    // Filled once: the window keeps pointers to its parts.
    FPictures.reserve(layout.Pictures.size());
    for (const TExitPictureRow& row : layout.Pictures)
        FPictures.emplace_back(row.Left, row.Top, LoadResourcePicture(row.Resource));
    FLabels.reserve(layout.Labels.size());
    for (const TExitLabelRow& row : layout.Labels)
        FLabels.push_back(LabelOf(row));
}

const TWindowLabel& TExitForm::Label(std::string_view name) const { return Named(FLabels, FLayout.Labels, name); }

const TWindowPicture& TExitForm::Picture(std::string_view name) const
{
    return Named(FPictures, FLayout.Pictures, name);
}

void TExitForm::FormCreate()
{
    for (std::size_t index = 0; index < FPictures.size(); ++index) {
        AddPart(FPictures[index]);
        MakeLinkOf(FPictures[index], FLayout.Pictures[index].Link);
    }
    for (std::size_t index = 0; index < FLabels.size(); ++index) {
        AddPart(FLabels[index]);
        MakeLinkOf(FLabels[index], FLayout.Labels[index].Link);
    }
    AddPart(FDontShow.Label);
    FDontShow.Label.OnClick = [this] { FDontShow.Toggle(); };
    FDontShow.CreateBox(Handle(), [this] { Guarded([this] { Close(); }); });

    SetTitle(LanguageText(FLayout.Title));
    PlaceTitle(FLayout.TitleLeft, FLayout.TitleWidth);
    SetUpOKBtn(FLayout.OKBtnPlace.x, FLayout.OKBtnPlace.y, LanguageText(TextId::WndButtonsOK));
    for (std::size_t index = 0; index < FLabels.size(); ++index)
        SetLabelText(FLabels[index], TextOf(FLayout.Labels[index].Text));
    SetLabelText(FDontShow.Label, LanguageText(TextId::WndButtonsDontShow));
    FDontShow.Place(ClientSize().cx);
}

void TExitForm::MakeLinkOf(TWindowPart& part, const std::u16string& address)
{
    if (!address.empty())
        MakeLink(part, [this, &address] { OpenLink(address); });
}

void TExitForm::FormShow() { CentreOnScreen(); }

void TExitForm::FormClose() { FDontShow.StoreChoice(); }

HBRUSH TExitForm::ControlBackground(HDC, HWND control)
{
    return control == FDontShow.Box() ? FDontShow.BoxBrush() : nullptr;
}

}  // namespace tapistro
