/*
 * Pairs a key and a name, both fixed at construction, with a tick that C++ and QML change through
 * the same setter, so that bindings and listeners hear of it through IsSelectedChanged.
 */
#pragma once

#include "viewmodels/ObservableObject.h"

#include <QString>
#include <QtQmlIntegration>

namespace Brenvik {

// One tick box of the browse page's tag panel.
class SelectableOption final : public Brenvik::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the browse page.")
    Q_PROPERTY(QString Key READ Key CONSTANT FINAL)
    Q_PROPERTY(QString Name READ Name CONSTANT FINAL)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE setIsSelected NOTIFY IsSelectedChanged FINAL)
public:
    SelectableOption(QString key, QString name, bool selected, QObject* parent = nullptr);

    const QString& Key() const { return key_; }
    const QString& Name() const { return name_; }
    bool IsSelected() const { return isSelected_; }
    void setIsSelected(bool value);

signals:
    void IsSelectedChanged();

private:
    QString key_;
    QString name_;
    // Has no default: the constructor sets it directly, without a signal.
    bool isSelected_;
};

} // namespace Brenvik
