// The write entry of every registered type, reached through ContractsJsonContext::Write.

#include "json/ContractsJsonContext.h"
#include "json/JsonWriteEngine.h"
#include <array>
#include <exception>

namespace Brenvik::json_detail {

namespace {

// Casts the untyped pointer back to T, so value must point to an object of that type. Exceptions
// thrown on the way, such as a failed allocation, become a Failure result, so callers have one
// kind of error to handle.
template <class T> [[nodiscard]] JsonResult<QByteArray> WriteEntryOf(const void* value) {
    try {
        if constexpr (Record<T>) {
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

constexpr auto WriteTable = TableOverRegisteredTypes([]<class T>() { return &WriteEntryOf<T>; });

} // namespace

// The index decides which type value is read as, so both must belong to the same registered type,
// and index must lie inside the table.
JsonResult<QByteArray> WriteRegistered(int index, const void* value) {
    return WriteTable[std::size_t(index)](value);
}

} // namespace Brenvik::json_detail
