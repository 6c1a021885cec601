/*
 * Holds member names ready-made as "name": text, one entry per distinct name, and looks them up by
 * scanning the entries in turn.
 */
#include "json/JsonPropertyNameTable.h"

#include "json/JsonWriter.h"

namespace Brenvik::json_detail {

std::string EncodeName(std::string_view name) {
    QByteArray escaped;
    JsonWriter::AppendEscaped(escaped, QString::fromUtf8(name.data(), qsizetype(name.size())));
    return '"' + escaped.toStdString() + "\":";
}

void JsonPropertyNameTable::Add(std::string_view name) {
    if (Find(name).empty())
        encoded_.push_back(EncodeName(name));
}

std::string_view JsonPropertyNameTable::Find(std::string_view name) const {
    // Three characters frame each name: "id": has 5, so substr(1, 2) gives id.
    for (const std::string& entry : encoded_)
        if (std::string_view(entry).substr(1, entry.size() - 3) == name)
            return entry;
    return {};
}

} // namespace Brenvik::json_detail
