#include "viewmodels/DistanceFormatter.h"

#include <QLocale>

namespace Brenvik::DistanceFormatter {

QString FormatDistance(double distance) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // "10 > distance" keeps a value that is not a number on the whole-number side.
    const int decimals = 10 > distance ? 1 : 0;
    return locale.toString(distance, 'f', decimals) + Unit;
}

} // namespace Brenvik::DistanceFormatter
