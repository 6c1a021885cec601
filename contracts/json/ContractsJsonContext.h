#pragma once

#include "json/JsonRegisteredTypes.h"
#include "json/JsonResult.h"
#include "json/JsonTypeInfo.h"
#include <QByteArray>
#include <QByteArrayView>
#include <typeinfo>

namespace Brenvik {

namespace json_detail {

bool ReadRegistered(int index, QByteArrayView utf8, void* out, QString& error);
[[nodiscard]] JsonResult<QByteArray> WriteRegistered(int index, const void* value);
const JsonTypeInfo& RegisteredTypeInfo(int index);

} // namespace json_detail

// The JSON contract of the whole system: every registered type (RegisteredJsonTypes) is read
// and written through it. A read never throws: it returns the value or an error that says what
// failed and where ("... at $.items[2].name").
//
//   Write(value): T is a registered value or collection, a Ref<R> or an R of a registered
//                 record R; an absent Ref<R> is written as null.
//   Read<T>(utf8): T as for Write; Read<R> of a record fails on JSON null, Read<Ref<R>> gives
//                 an absent Ref.
class ContractsJsonContext {
public:
    // The shared context, built once on first use (thread-safe) and never replaced.
    static const ContractsJsonContext& Default();

    template <class T> [[nodiscard]] JsonResult<QByteArray> Write(const T& value) const {
        constexpr int index = RegisteredJsonIndex<T>;
        static_assert(index >= 0, "not a registered JSON type");
        if constexpr (IsRef<T>)
            return json_detail::WriteRegistered(index, value.get());
        else
            return json_detail::WriteRegistered(index, &value);
    }

    template <class T> [[nodiscard]] JsonResult<T> Read(QByteArrayView utf8) const {
        constexpr int index = RegisteredJsonIndex<T>;
        static_assert(index >= 0, "not a registered JSON type");
        if constexpr (Record<T>) {
            JsonResult<Ref<T>> read = Read<Ref<T>>(utf8);
            if (!read.Ok())
                return JsonResult<T>::Failure(read.Error());
            if (!read.Value())
                return JsonResult<T>::Failure(QStringLiteral("expected an object, got null"));
            return JsonResult<T>::Success(*read.Value());
        } else {
            T value{};
            QString error;
            if (!json_detail::ReadRegistered(index, utf8, &value, error))
                return JsonResult<T>::Failure(std::move(error));
            return JsonResult<T>::Success(std::move(value));
        }
    }

    // The metadata of registered type T (a Ref<R> counts as R): built once, on first use, and
    // the same object on every call.
    template <class T> const JsonTypeInfo& TypeInfo() const {
        constexpr int index = RegisteredJsonIndex<T>;
        static_assert(index >= 0, "not a registered JSON type");
        return json_detail::RegisteredTypeInfo(index);
    }

    // Resolution at run time: the type is tested against the registered types in their order;
    // null for a type that is not registered.
    const JsonTypeInfo* GetTypeInfo(const std::type_info& type) const;

    const JsonOptions& Options() const { return options_; }

    ContractsJsonContext(const ContractsJsonContext&) = delete;
    ContractsJsonContext& operator=(const ContractsJsonContext&) = delete;

private:
    ContractsJsonContext();

    JsonOptions options_;
};

} // namespace Brenvik
