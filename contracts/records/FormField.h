#pragma once

#include "records/FormFieldKind.h"
#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {

struct FormField final {
    QString Id{};
    QString Label{};
    QString Value{};
    FormFieldKind Kind = FormFieldKind::Plain;
    QString Hint{};
    bool FieldFlag = false;

    // True when Value is absent or holds only Unicode White_Space characters. Computed on every
    // read; it takes no part in equality or the hash but is shown in the text form.
    bool IsBlank() const;

    static constexpr bool HasCopyWith = true;

    BRENVIK_RECORD(FormField, Id, Label, Value, Kind, Hint, FieldFlag)
    // Written with every field and skipped on read: it always follows from Value.
    BRENVIK_COMPUTED(FormField, IsBlank)
};

template <> struct JsonForm<FormField> {
    using R = FormField;
    static constexpr auto Rules = std::make_tuple(JsonRequired(&R::Id), JsonRequired(&R::Label));
};
static_assert(IsValidJsonForm<FormField>());

} // namespace Brenvik
