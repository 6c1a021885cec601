#pragma once

#include "records/FormField.h"

namespace Brenvik {

struct EntityForm final {
    // Content of a form made in code without naming it.
    static constexpr QStringView DefaultContent = u"draft";
    static_assert(DefaultContent.size() == 5);

    QString FormId{};
    List<FormField> Fields = List<FormField>::New();
    DateTimeOffset Timestamp = DefaultDateTimeOffset();
    QString Content = DefaultContent.toString();
    QString Notice{};

    BRENVIK_RECORD(EntityForm, FormId, Fields, Timestamp, Content, Notice)
};

} // namespace Brenvik
