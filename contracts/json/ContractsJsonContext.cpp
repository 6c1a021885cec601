#include "json/ContractsJsonContext.h"

#include "json/JsonContracts.h"
#include "json/JsonTypeInfoOf.h"
#include <array>
#include <utility>

namespace Brenvik {

namespace json_detail {

namespace {

template <std::size_t... I> constexpr auto MakeTypeInfoTable(std::index_sequence<I...>) {
    using Builder = const JsonTypeInfo& (*)();
    return std::array<Builder, sizeof...(I)>{&TypeInfoOf<RegisteredJsonTypes::At<I>>...};
}

constexpr auto TypeInfoTable =
    MakeTypeInfoTable(std::make_index_sequence<RegisteredJsonTypes::Size>{});

template <class T> bool IsTypeOf(const std::type_info& type) {
    if constexpr (Record<T>)
        return type == typeid(T) || type == typeid(Ref<T>);
    else
        return type == typeid(T);
}

template <std::size_t... I> int IndexOfType(const std::type_info& type, std::index_sequence<I...>) {
    int found = -1;
    ((found = found < 0 && IsTypeOf<RegisteredJsonTypes::At<I>>(type) ? int(I) : found), ...);
    return found;
}

template <std::size_t... I> void AddNames(JsonPropertyNameTable& table, std::index_sequence<I...>) {
    const auto addRecord = [&table]<class T>() {
        if constexpr (JsonRecord<T>) {
            static_assert(ValidateJsonContract<T>());
            std::apply([&table](const auto&... field) { (table.Add(field.Name), ...); },
                       JsonContract<T>::Fields);
        }
    };
    (addRecord.template operator()<RegisteredJsonTypes::At<I>>(), ...);
}

} // namespace

const JsonTypeInfo& RegisteredTypeInfo(int index) {
    return TypeInfoTable[std::size_t(index)]();
}

const JsonPropertyNameTable& JsonPropertyNameTable::Instance() {
    static const JsonPropertyNameTable table = [] {
        JsonPropertyNameTable built;
        AddNames(built, std::make_index_sequence<RegisteredJsonTypes::Size>{});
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
    const int index =
        json_detail::IndexOfType(type, std::make_index_sequence<RegisteredJsonTypes::Size>{});
    return index < 0 ? nullptr : &json_detail::RegisteredTypeInfo(index);
}

} // namespace Brenvik
