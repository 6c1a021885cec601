/*
 * Describes a form as an id, its fields, a timestamp and a content text. A form made in code
 * starts with a New() field list and "draft" as content.
 */
#pragma once

#include "records/FormField.h"
#include "records/JsonForm.h"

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

template <> struct JsonForm<EntityForm> {
    using R = EntityForm;
    // Only the id is marked required; the other members carry no JSON rule.
    static constexpr auto Rules = std::make_tuple(JsonRequired(&R::FormId));
};
static_assert(IsValidJsonForm<EntityForm>());

} // namespace Brenvik
