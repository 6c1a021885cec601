/*
 * Keeps the edited text of one form field beside its unchanged record and derives the hint, state
 * text and badge colour from the two. Blankness of the edited text is decided first; the record's
 * Kind counts only once there is text.
 */
#include "viewmodels/FormFieldViewModel.h"

#include "style/Palette.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SharedTexts.h"

namespace Brenvik {

using C = FormFieldViewModel;

// value_ is read from field_, not from the moved-from parameter, so field_ must stay declared
// before value_.
FormFieldViewModel::FormFieldViewModel(Ref<FormField> field, QObject* parent)
    : ObservableObject(parent)
    , field_(std::move(field))
    , value_(field_->Value) {}

void FormFieldViewModel::setValue(QString value) {
    // These three are computed from value_ on each read, so a change of the value has to announce
    // them too.
    SetProperty(value_, std::move(value), Notice(PropertyNames::Value, &C::ValueChanged),
                {Notice(PropertyNames::ShowHint, &C::ShowHintChanged),
                 Notice(PropertyNames::StateText, &C::StateTextChanged),
                 Notice(PropertyNames::BadgeBrush, &C::BadgeBrushChanged)});
}

bool FormFieldViewModel::IsBlank() const {
    // The qualifier is needed: the member of the same name hides the free function here.
    return Brenvik::IsBlank(value_);
}

bool FormFieldViewModel::ShowHint() const {
    return IsBlank() && !Brenvik::IsBlank(field_->Hint);
}

QString FormFieldViewModel::StateText() const {
    if (IsBlank())
        return BlankStateText.toString();
    switch (field_->Kind) {
    case FormFieldKind::Confirmed:
        return ConfirmedStateText.toString();
    case FormFieldKind::Provisional:
        return ProvisionalStateText.toString();
    default:
        return FilledStateText.toString();
    }
}

QColor FormFieldViewModel::BadgeBrush() const {
    if (IsBlank())
        return Palette::ColorOf(Palette::BlankFieldColor);
    switch (field_->Kind) {
    case FormFieldKind::Confirmed:
        return Palette::ColorOf(Palette::FirstKindFieldColor);
    case FormFieldKind::Provisional:
        return Palette::ColorOf(Palette::SecondKindFieldColor);
    default:
        return Palette::ColorOf(Palette::OtherKindFieldColor);
    }
}

Ref<FormField> FormFieldViewModel::ToRecord() const {
    // Text of spaces alone becomes a null string, while other text is sent exactly as typed,
    // untrimmed.
    const QString value = IsBlank() ? QString() : value_;
    return field_.With([&value](FormField& field) { field.Value = value; });
}

} // namespace Brenvik
