/*
 * Sets or clears a group of input method hints on the parent object through its `inputMethodHints`
 * property, keeping the other hints.
 */
#include "controls/SensitiveInput.h"

#include <QVariant>

namespace Brenvik {

SensitiveInput::SensitiveInput(QObject* input)
    : QObject(input) {}

void SensitiveInput::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    QObject* input = parent();
    const auto hints = input->property("inputMethodHints").value<Qt::InputMethodHints>();
    // Disabling clears all flags in Hints, including one the input had set by itself before.
    input->setProperty("inputMethodHints",
                       QVariant::fromValue(enabled ? hints | Hints : hints & ~Hints));
    emit enabledChanged();
}

} // namespace Brenvik
