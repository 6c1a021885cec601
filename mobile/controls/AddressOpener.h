#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

class QQuickItem;

namespace Brenvik {

// Opens addresses for screens through the checked opener (ExternalAddress::Open), and only for a
// screen that is shown in a window.
class AddressOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An update address: https only.
    Q_INVOKABLE void openUpdate(QQuickItem* screen, const QString& address) const;
};

} // namespace Brenvik
