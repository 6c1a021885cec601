/*
 * Produces the metadata of a type when it is first asked for and hands out the same object
 * afterwards. TypeInfoOf serves registered types; RecordInfo serves records and also accepts
 * unregistered ones. Both send a record to BuildRecordInfo, which walks its fields, takes each
 * encoded name from the shared table or encodes it locally, and finishes with IndexNames. Other
 * types get only a number, a name and a kind.
 */
#pragma once

// Building the metadata of each registered type, and of the records that tests define.

#include "json/JsonFields.h"
#include "json/JsonPropertyNameTable.h"
#include "json/JsonRegisteredTypes.h"
#include "json/JsonTypeInfo.h"
#include <array>
#include <string>

namespace Brenvik::json_detail {

// Composite names are built by recursion: std::optional<double> gives "NullableDouble", and a
// collection adds "List" to its element's name. Types with a name of their own are tested first,
// so they never reach that last branch.
template <class T> QString ValueTypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("Boolean");
    else if constexpr (std::is_same_v<T, ByteArray>)
        return QStringLiteral("ByteArray");
    else if constexpr (std::is_same_v<T, double>)
        return QStringLiteral("Double");
    else if constexpr (std::is_same_v<T, int>)
        return QStringLiteral("Int32");
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return QStringLiteral("Int64");
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("String");
    else if constexpr (std::is_same_v<T, DateTimeOffset>)
        return QStringLiteral("DateTimeOffset");
    else if constexpr (std::is_same_v<T, FormFieldKind>)
        return QStringLiteral("FormFieldKind");
    else if constexpr (std::is_same_v<T, EntityCategory>)
        return QStringLiteral("EntityCategory");
    else if constexpr (IsOptional<T>)
        return u"Nullable" + ValueTypeName<typename T::value_type>();
    else if constexpr (std::is_same_v<T, TextArray>)
        return QStringLiteral("StringArray");
    else if constexpr (std::is_same_v<T, TextList>)
        return QStringLiteral("StringList");
    else if constexpr (std::is_same_v<T, TextIntMap>)
        return QStringLiteral("StringInt32Dictionary");
    else if constexpr (std::is_same_v<T, TextTextMap>)
        return QStringLiteral("StringStringDictionary");
    else if constexpr (IsRef<T>)
        return QString::fromLatin1(T::Target::RecordName);
    else
        return ValueTypeName<typename T::Collection::value_type>() + u"List";
}

// ByteArray is kept out of the collection test, so it is reported as a single Value.
template <class T> JsonTypeKind KindOf() {
    if constexpr (Record<T>)
        return JsonTypeKind::Record;
    else if constexpr (std::is_enum_v<T>)
        return JsonTypeKind::Enum;
    else if constexpr (IsOptional<T>)
        return JsonTypeKind::OptionalValue;
    else if constexpr (IsShared<T> && !std::is_same_v<T, ByteArray>)
        return JsonTypeKind::Collection;
    else
        return JsonTypeKind::Value;
}

// Fills info.NameSlots from info.Members.
void IndexNames(JsonTypeInfo& info);

// Call this once per R, as the statics in TypeInfoOf and RecordInfo do: EncodedName may be a view
// into localNames, which must outlive the returned info and must not be rewritten. A fixed array
// also keeps its strings from moving.
template <Record R> JsonTypeInfo BuildRecordInfo(int index) {
    // Names of a record outside the shared table (records defined by tests) are encoded here.
    static std::array<std::string, FieldCount<R>> localNames;
    JsonTypeInfo info;
    info.Index = index;
    info.Name = QString::fromLatin1(R::RecordName);
    info.Kind = JsonTypeKind::Record;
    info.Members.reserve(FieldCount<R>);
    const auto& table = JsonPropertyNameTable::Instance();
    std::apply(
        [&](const auto&... field) {
            const auto add = [&](const auto& entry) {
                // Read before push_back, so it is the index this member is about to take, shared
                // by Members, localNames and RequiredMask.
                const std::size_t position = info.Members.size();
                JsonMemberInfo member{.JsonName = entry.Name,
                                      .EncodedName = table.Find(entry.Name),
                                      .Required = entry.Rules.Required};
                if (member.EncodedName.empty()) {
                    localNames[position] = EncodeName(entry.Name);
                    member.EncodedName = localNames[position];
                }
                // Required members at positions 0 and 2 give the mask 5. A position must stay
                // below 64 to have a bit.
                if (member.Required)
                    info.RequiredMask |= std::uint64_t{1} << position;
                info.Members.push_back(member);
            };
            (add(field), ...);
        },
        JsonFields<R>);
    // Has to come after the fields are added, since it sizes the index from Members.
    IndexNames(info);
    return info;
}

// The metadata of registered type T, built on first use (thread-safe) and kept for the process.
template <class T> const JsonTypeInfo& TypeInfoOf() {
    static_assert(RegisteredJsonIndex<T> >= 0, "not a registered JSON type");
    if constexpr (Record<T>) {
        static const JsonTypeInfo info = BuildRecordInfo<T>(RegisteredJsonIndex<T>);
        return info;
    } else {
        static const JsonTypeInfo info{
            .Index = RegisteredJsonIndex<T>, .Name = ValueTypeName<T>(), .Kind = KindOf<T>()};
        return info;
    }
}

// The member table of record R as the reader and the writer use it.
template <Record R> const JsonTypeInfo& RecordInfo() {
    // A registered record shares the object TypeInfoOf returns. Any other goes to the
    // discarded-otherwise branch, so the static_assert there is not reached, and carries -1 as its
    // number.
    if constexpr (RegisteredJsonIndex<R> >= 0)
        return TypeInfoOf<R>();
    else {
        static const JsonTypeInfo info = BuildRecordInfo<R>(-1);
        return info;
    }
}

} // namespace Brenvik::json_detail
