#pragma once

#include "viewmodels/ObservableObject.h"
#include "viewmodels/PropertyNames.h"

#include <QtQmlIntegration>

namespace Brenvik {

// The search page's chip that stands for every category; selected while no category chip is.
class AllCategoriesFilterViewModel final : public ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the search page.")
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE setIsSelected NOTIFY IsSelectedChanged FINAL)
public:
    explicit AllCategoriesFilterViewModel(QObject* parent)
        : ObservableObject(parent) {}

    bool IsSelected() const { return isSelected_; }
    void setIsSelected(bool value) {
        SetProperty(
            isSelected_, value,
            Notice(PropertyNames::IsSelected, &AllCategoriesFilterViewModel::IsSelectedChanged));
    }

signals:
    void IsSelectedChanged();

private:
    bool isSelected_ = true;
};

} // namespace Brenvik
