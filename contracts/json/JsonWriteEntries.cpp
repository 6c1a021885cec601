// The write entry of every registered type, reached through ContractsJsonContext::Write.

#include "json/ContractsJsonContext.h"
#include "json/JsonContracts.h"
#include "json/JsonWriteEngine.h"
#include <array>
#include <exception>

namespace Brenvik::json_detail {

namespace {

using WriteEntry = JsonResult<QByteArray> (*)(const void*);

template <class T> [[nodiscard]] JsonResult<QByteArray> WriteEntryOf(const void* value) {
    try {
        if constexpr (JsonRecord<T>) {
            WriteState state;
            if (!WriteRecord(state, static_cast<const T*>(value)))
                return JsonResult<QByteArray>::Failure(state.Writer.Error());
            return JsonResult<QByteArray>::Success(state.Writer.Take());
        } else {
            return WriteDocument(*static_cast<const T*>(value));
        }
    } catch (const std::exception& failure) {
        return JsonResult<QByteArray>::Failure(u"the JSON could not be written: " +
                                               QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        return JsonResult<QByteArray>::Failure(QStringLiteral("the JSON could not be written"));
    }
}

template <std::size_t... I> constexpr auto MakeWriteTable(std::index_sequence<I...>) {
    return std::array<WriteEntry, sizeof...(I)>{&WriteEntryOf<RegisteredJsonTypes::At<I>>...};
}

constexpr auto WriteTable = MakeWriteTable(std::make_index_sequence<RegisteredJsonTypes::Size>{});

} // namespace

JsonResult<QByteArray> WriteRegistered(int index, const void* value) {
    return WriteTable[std::size_t(index)](value);
}

} // namespace Brenvik::json_detail
