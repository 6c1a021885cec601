#pragma once

#include "records/FormFieldKind.h"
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
    static constexpr auto ComputedMembers() {
        return std::make_tuple(ComputedMemberInfo<FormField, bool>{"IsBlank", &FormField::IsBlank});
    }

    BRENVIK_RECORD(FormField, Id, Label, Value, Kind, Hint, FieldFlag)
};

} // namespace Brenvik
