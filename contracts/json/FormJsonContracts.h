/*
 * Gives the wire names of an entity's form, its fields, the request that sends field values, and a
 * plain pair of id and name. It has the one computed member among these tables, which is written
 * from a getter and has no stored counterpart.
 */
#pragma once

#include "records/EntityForm.h"
#include "records/FormField.h"
#include "records/FormValuesRequest.h"
#include "records/IdNamePair.h"

#include "json/JsonContract.h"

namespace Brenvik {

template <> struct JsonContract<FormField> {
    using R = FormField;
    // IsBlank is written with every field and ignored on read: it always follows from Value.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::Id, "id", JsonRequired), JsonField(&R::Label, "label", JsonRequired),
        JsonField(&R::Value, "value"), JsonField(&R::Kind, "kind"), JsonField(&R::Hint, "hint"),
        JsonField(&R::FieldFlag, "fieldFlag"), JsonComputed(&R::IsBlank, "isBlank"));
};

template <> struct JsonContract<EntityForm> {
    using R = EntityForm;
    // The name Fields occurs twice: the table is the static member of the contract, while
    // &R::Fields points to the record's own member. Only formId is required.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::FormId, "formId", JsonRequired),
                        JsonField(&R::Fields, "fields"), JsonField(&R::Timestamp, "timestamp"),
                        JsonField(&R::Content, "content"), JsonField(&R::Notice, "notice"));
};

template <> struct JsonContract<FormValuesRequest> {
    using R = FormValuesRequest;
    static constexpr auto Fields = std::make_tuple(JsonField(&R::Fields, "fields"));
};

template <> struct JsonContract<IdNamePair> {
    using R = IdNamePair;
    // Unlike in FormField, the id may be missing here.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Id, "id"), JsonField(&R::Name, "name"));
};

} // namespace Brenvik
