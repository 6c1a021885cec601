#pragma once

#include "viewmodels/ObservableObject.h"

#include <QString>
#include <QtQmlIntegration>

namespace Brenvik {

// Base of every page view model: an observable object with a title. A page whose title changes
// (a group page's, with its load) emits TitleChanged; the shell re-announces its own Title then.
class ViewModelBase : public Brenvik::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by the shell.")
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged FINAL)
public:
    using ObservableObject::ObservableObject;

    virtual QString Title() const = 0;

signals:
    void TitleChanged();
};

} // namespace Brenvik
