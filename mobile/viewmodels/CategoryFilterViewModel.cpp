/*
 * Gives a category chip its display text, looked up in the catalog at each read, and announces a
 * change of its selection through the observable base.
 */
#include "viewmodels/CategoryFilterViewModel.h"

#include "records/EntityCategoryCatalog.h"
#include "viewmodels/PropertyNames.h"

namespace Brenvik {

CategoryFilterViewModel::CategoryFilterViewModel(EntityCategory value, QObject* parent)
    : ObservableObject(parent)
    , value_(value) {}

QString CategoryFilterViewModel::Name() const {
    return EntityCategoryCatalog::CategoryDisplayText(value_);
}

void CategoryFilterViewModel::setIsSelected(bool value) {
    SetProperty(isSelected_, value,
                Notice(PropertyNames::IsSelected, &CategoryFilterViewModel::IsSelectedChanged));
}

} // namespace Brenvik
