/*
 * Turns a C++ type or a registration index into JSON metadata by way of three compile-time tables
 * that share the registration order. A lookup by run-time type walks the type tests, and the
 * position that matches then picks the metadata function. The shared name table is filled by the
 * first context built.
 */
#include "json/ContractsJsonContext.h"

#include "json/JsonTypeInfoOf.h"
#include <array>
#include <utility>

namespace Brenvik {

namespace json_detail {

namespace {

// Holds functions, not metadata, so nothing is built until an entry is called.
constexpr auto TypeInfoTable = TableOverRegisteredTypes([]<class T>() { return &TypeInfoOf<T>; });

template <class T> bool IsTypeOf(const std::type_info& type) {
    if constexpr (Record<T>)
        return type == typeid(T) || type == typeid(Ref<T>);
    else
        return type == typeid(T);
}

// Must keep the order of TypeInfoTable: a hit at position 3 here is used as index 3 there.
constexpr auto TypeTests = TableOverRegisteredTypes([]<class T>() { return &IsTypeOf<T>; });

// Every registered record's names enter the shared table, in registration order.
constexpr auto NameAdders = TableOverRegisteredTypes([]<class T>() {
    // The unary plus turns each lambda into a plain function pointer, so that the entries share
    // one type.
    return +[](JsonPropertyNameTable& table) {
        if constexpr (Record<T>) {
            static_assert(IsValidJsonForm<T>());
            std::apply([&table](const auto&... field) { (table.Add(field.Name), ...); },
                       JsonFields<T>);
        }
    };
});

} // namespace

// The index is not checked; it must come from the registration order.
const JsonTypeInfo& RegisteredTypeInfo(int index) {
    return TypeInfoTable[std::size_t(index)]();
}

const JsonPropertyNameTable& JsonPropertyNameTable::Instance() {
    static const JsonPropertyNameTable table = [] {
        JsonPropertyNameTable built;
        for (const auto add : NameAdders)
            add(built);
        return built;
    }();
    return table;
}

} // namespace json_detail

ContractsJsonContext::ContractsJsonContext() {
    json_detail::JsonPropertyNameTable::Instance(); // names are encoded once, before first use
}

const ContractsJsonContext& ContractsJsonContext::Default() {
    static const ContractsJsonContext context;
    return context;
}

const JsonTypeInfo* ContractsJsonContext::GetTypeInfo(const std::type_info& type) const {
    for (std::size_t index = 0; index < json_detail::TypeTests.size(); ++index)
        if (json_detail::TypeTests[index](type))
            return &json_detail::RegisteredTypeInfo(int(index));
    return nullptr;
}

} // namespace Brenvik
