#pragma once

#include <QObject>
#include <QtQmlIntegration>

namespace Brenvik {

// Marks a text input as holding a credential (`SensitiveInput.enabled: true`): the input method
// gets no prediction, does not learn the text and capitalises nothing. Qt 6.4's QML tools cannot
// type the hint flags, so they are set here.
class SensitiveInput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached to text inputs.")
    QML_ATTACHED(Brenvik::SensitiveInput)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged FINAL)

public:
    static constexpr Qt::InputMethodHints Hints =
        Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;

    explicit SensitiveInput(QObject* input);

    static SensitiveInput* qmlAttachedProperties(QObject* input) {
        return new SensitiveInput(input);
    }

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void enabledChanged();

private:
    bool enabled_ = false;
};

} // namespace Brenvik
