#pragma once

#include "json/JsonRegisteredTypes.h"
#include "json/JsonTypeTraits.h"

namespace Brenvik::json_detail {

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
    else if constexpr (IsOptionalValue<T>::value)
        return u"Nullable" + ValueTypeName<typename T::value_type>();
    else if constexpr (std::is_same_v<T, TextArray>)
        return QStringLiteral("StringArray");
    else if constexpr (std::is_same_v<T, TextList>)
        return QStringLiteral("StringList");
    else if constexpr (std::is_same_v<T, TextIntMap>)
        return QStringLiteral("StringInt32Dictionary");
    else if constexpr (std::is_same_v<T, TextTextMap>)
        return QStringLiteral("StringStringDictionary");
    else if constexpr (IsRefValue<T>::value)
        return QString::fromLatin1(RefTarget<T>::Type::RecordName);
    else
        return ValueTypeName<typename T::Collection::value_type>() + u"List";
}

template <class T> JsonTypeKind KindOf() {
    if constexpr (JsonRecord<T>)
        return JsonTypeKind::Record;
    else if constexpr (std::is_enum_v<T>)
        return JsonTypeKind::Enum;
    else if constexpr (IsOptionalValue<T>::value)
        return JsonTypeKind::OptionalValue;
    else if constexpr (IsSharedValue<T>::value && !std::is_same_v<T, ByteArray>)
        return JsonTypeKind::Collection;
    else
        return JsonTypeKind::Value;
}

// The metadata of registered type T, built on first use (thread-safe) and kept for the process.
template <class T> const JsonTypeInfo& TypeInfoOf() {
    static_assert(RegisteredJsonIndex<T> >= 0, "not a registered JSON type");
    if constexpr (JsonRecord<T>) {
        static const JsonTypeInfo info = BuildRecordInfo<T>(RegisteredJsonIndex<T>);
        return info;
    } else {
        static const JsonTypeInfo info = [] {
            JsonTypeInfo built;
            built.Index = RegisteredJsonIndex<T>;
            built.Name = ValueTypeName<T>();
            built.Kind = KindOf<T>();
            return built;
        }();
        return info;
    }
}

// The member table of record R as the reader and the writer use it.
template <JsonRecord R> const JsonTypeInfo& RecordInfo() {
    if constexpr (RegisteredJsonIndex<R> >= 0)
        return TypeInfoOf<R>();
    else {
        static const JsonTypeInfo info = BuildRecordInfo<R>(-1);
        return info;
    }
}

} // namespace Brenvik::json_detail
