#pragma once

// Two readings that simdjson's DOM does not give on its own, applied around the parse only when
// a document needs them, so that ordinary documents take the plain parse.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <simdjson.h>

namespace Brenvik::json_detail {

// The document with every \u escape of an unpaired surrogate written as \uFFFD (same length),
// or none when it holds no such escape. A server that cuts a text between the two halves of a
// pair writes one; simdjson refuses it as a string error.
[[nodiscard]] std::optional<QByteArray> WithLoneSurrogateEscapesReplaced(QByteArrayView json);

// simdjson stores the integer -0 as the integer 0, losing the sign that a double member keeps.
// After a successful parse of `json`, this marks each such number in the parser's DOM as the
// unsigned integer 0, which simdjson itself never produces (it uses unsigned integers only
// above the signed range): see IsNegativeZeroInteger. Costs one search for "-0" on documents
// without one.
void MarkNegativeZeroIntegers(QByteArrayView json, simdjson::dom::parser& parser);

inline bool IsNegativeZeroInteger(simdjson::dom::element value) {
    return value.type() == simdjson::dom::element_type::UINT64 &&
           value.get_uint64().value_unsafe() == 0;
}

} // namespace Brenvik::json_detail
