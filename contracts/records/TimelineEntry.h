/*
 * Record of four texts and a timestamp that holds a default value instead of being optional.
 */
#pragma once

#include "records/Record.h"

namespace Brenvik {

struct TimelineEntry final {
    QString Subtitle{};
    QString Key{};
    QString Label{};
    QString Value{};
    DateTimeOffset Timestamp = DefaultDateTimeOffset();

    BRENVIK_RECORD(TimelineEntry, Subtitle, Key, Label, Value, Timestamp)
};

} // namespace Brenvik
