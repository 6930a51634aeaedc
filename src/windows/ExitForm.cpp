#include "windows/ExitForm.h"

#include <stdexcept>

#include "i18n/LanguageFile.h"

namespace tapistro {

namespace {

std::u16string TextOf(const TExitText& text)
{
    if (const TTextId* translated = std::get_if<TTextId>(&text)) return LanguageText(*translated);
    return std::u16string(std::get<std::u16string_view>(text));
}

TWindowLabel LabelOf(const TExitLabelRow& row)
{
    if (row.AutoSized) return TWindowLabel::AutoSized(row.Place.left, row.Place.top, row.Look);
    return TWindowLabel(row.Place, row.Look);
}

// The part of `parts` whose row in `rows` has that name.
template <typename Part, typename Row>
const Part& Named(const std::vector<Part>& parts, const std::vector<Row>& rows, std::string_view name)
{
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (rows[index].Name == name) return parts[index];
    throw std::out_of_range("no part named " + std::string(name));
}

}  // namespace

TExitForm::TExitForm(TFormOwner owner, const TExitWindowLayout& layout, TSettingsStore settings)
    : TSecondaryForm(std::move(owner), layout.ClientSize), layout_(layout),
      dontShow_(std::move(settings), layout.DontShowSetting, layout.DontShowTop)
{
    // Filled once: the window keeps pointers to its parts.
    pictures_.reserve(layout.Pictures.size());
    for (const TExitPictureRow& row : layout.Pictures)
        pictures_.emplace_back(row.Left, row.Top, row.Resource);
    labels_.reserve(layout.Labels.size());
    for (const TExitLabelRow& row : layout.Labels)
        labels_.push_back(LabelOf(row));
}

const TWindowLabel& TExitForm::Label(std::string_view name) const
{
    return Named(labels_, layout_.Labels, name);
}

const TWindowPicture& TExitForm::Picture(std::string_view name) const
{
    return Named(pictures_, layout_.Pictures, name);
}

void TExitForm::FormCreate()
{
    for (std::size_t index = 0; index < pictures_.size(); ++index) {
        AddPart(pictures_[index]);
        MakeLinkOf(pictures_[index], layout_.Pictures[index].Link);
    }
    for (std::size_t index = 0; index < labels_.size(); ++index) {
        AddPart(labels_[index]);
        MakeLinkOf(labels_[index], layout_.Labels[index].Link);
    }
    AddPart(dontShow_.Label);
    dontShow_.Label.OnClick = [this] { dontShow_.Toggle(); };
    dontShow_.CreateBox(Handle(), [this] { Guarded([this] { Close(); }); });

    SetTitle(LanguageText(layout_.Title));
    PlaceTitle(layout_.TitleLeft, layout_.TitleWidth);
    SetUpOKBtn(layout_.OKBtnPlace.x, layout_.OKBtnPlace.y, LanguageText(TTextId::WndButtonsOK));
    for (std::size_t index = 0; index < labels_.size(); ++index)
        SetLabelText(labels_[index], TextOf(layout_.Labels[index].Text));
    SetLabelText(dontShow_.Label, LanguageText(TTextId::WndButtonsDontShow));
}

void TExitForm::LayOut()
{
    TSecondaryForm::LayOut();
    dontShow_.LayOut(ClientSize().cx, Dpi());
}

void TExitForm::MakeLinkOf(TWindowPart& part, const std::u16string& address)
{
    if (!address.empty()) MakeLink(part, [this, &address] { OpenLink(address); });
}

void TExitForm::FormShow()
{
    CentreOnScreen();
}

void TExitForm::FormClose()
{
    dontShow_.StoreChoice();
}

HBRUSH TExitForm::ControlBackground(HDC, HWND control)
{
    return control == dontShow_.Box() ? dontShow_.BoxBrush() : nullptr;
}

}  // namespace tapistro
