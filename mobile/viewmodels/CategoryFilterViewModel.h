/*
 * Holds one category and whether its chip is selected, for QML to show and toggle. The category is
 * fixed at construction, while the selection changes through its setter.
 */
#pragma once

#include "records/EntityCategory.h"
#include "viewmodels/ObservableObject.h"

#include <QString>
#include <QtQmlIntegration>

namespace Brenvik {

// One category chip of the search page.
class CategoryFilterViewModel final : public ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the search page.")
    Q_PROPERTY(QString Name READ Name CONSTANT FINAL)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE setIsSelected NOTIFY IsSelectedChanged FINAL)
public:
    explicit CategoryFilterViewModel(EntityCategory value, QObject* parent = nullptr);

    EntityCategory Value() const { return value_; }
    QString Name() const;
    bool IsSelected() const { return isSelected_; }
    void setIsSelected(bool value);

signals:
    void IsSelectedChanged();

private:
    // Set only by the constructor, which is what lets Name be a CONSTANT property.
    EntityCategory value_;
    bool isSelected_ = false;
};

} // namespace Brenvik
