/*
 * Keeps an option's key and name as given, and sends changes of its tick through SetProperty with
 * the IsSelectedChanged notice.
 */
#include "viewmodels/SelectableOption.h"

#include "viewmodels/PropertyNames.h"

namespace Brenvik {

SelectableOption::SelectableOption(QString key, QString name, bool selected, QObject* parent)
    : ObservableObject(parent)
    , key_(std::move(key))
    , name_(std::move(name))
    , isSelected_(selected) {}

void SelectableOption::setIsSelected(bool value) {
    SetProperty(isSelected_, value,
                Notice(PropertyNames::IsSelected, &SelectableOption::IsSelectedChanged));
}

} // namespace Brenvik
