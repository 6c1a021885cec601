// The read entry of every registered type, reached through ContractsJsonContext::Read.

#include "json/ContractsJsonContext.h"
#include "json/JsonReadEngine.h"
#include <array>
#include <exception>

namespace Brenvik::json_detail {

namespace {

// The caller selects T by number, so out must already point to a live Ref<T> when T is a record,
// or to a T otherwise. It is move-assigned on success and left as it was when the read fails.
template <class T> bool ReadEntryOf(QByteArrayView utf8, void* out, QString& error) {
    using Storage = std::conditional_t<Record<T>, Ref<T>, T>;
    try {
        JsonResult<Storage> result = ReadDocument<Storage>(utf8);
        if (!result.Ok()) {
            error = result.Error();
            return false;
        }
        *static_cast<Storage*>(out) = result.TakeValue();
        return true;
    } catch (const std::exception& failure) {
        error = u"the JSON could not be read: " + QString::fromLocal8Bit(failure.what());
    } catch (...) {
        error = QStringLiteral("the JSON could not be read");
    }
    return false;
}

constexpr auto ReadTable = TableOverRegisteredTypes([]<class T>() { return &ReadEntryOf<T>; });

} // namespace

bool ReadRegistered(int index, QByteArrayView utf8, void* out, QString& error) {
    // index must lie in 0 to 60: operator[] makes no range check, and the -1 of an unregistered
    // type would convert to a huge offset.
    return ReadTable[std::size_t(index)](utf8, out, error);
}

} // namespace Brenvik::json_detail
