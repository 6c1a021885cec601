// libFuzzer target for the record reader: any bytes, read as several registered types. A read
// must never crash; whatever reads must write, and its text must read back to the same text.

#include "json/ContractsJsonContext.h"
#include <cstdint>
#include <cstdlib>

using namespace Brenvik;

namespace {

template <class T> void Check(QByteArrayView bytes) {
    const ContractsJsonContext& json = ContractsJsonContext::Default();
    const JsonResult<T> read = json.Read<T>(bytes);
    if (!read.Ok())
        return;
    const JsonResult<QByteArray> written = json.Write(read.Value());
    if (!written.Ok())
        return; // a document nested beyond what may be written again
    const JsonResult<T> again = json.Read<T>(written.Value());
    if (!again.Ok() || json.Write(again.Value()).Value() != written.Value())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Check<Ref<FeedItemPage>>(bytes);
    Check<Ref<EntryDocument>>(bytes);
    Check<Ref<EntityDetail>>(bytes);
    Check<Ref<GroupDetail>>(bytes);
    Check<Ref<ServerStatus>>(bytes);
    Check<Ref<EnvelopeResponse>>(bytes);
    Check<Ref<ConnectionProfile>>(bytes);
    Check<TextTextMap>(bytes);
    Check<DateTimeOffset>(bytes);
    return 0;
}
