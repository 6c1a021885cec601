#include "json/JsonTypeTraits.h"
#include "json/JsonWriter.h"
#include <bit>

namespace Brenvik::json_detail {

std::string EncodeName(std::string_view name) {
    QByteArray escaped;
    JsonWriter::AppendEscaped(escaped, QString::fromUtf8(name.data(), qsizetype(name.size())));
    return '"' + escaped.toStdString() + "\":";
}

void IndexNames(JsonTypeInfo& info) {
    const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(8, info.Members.size() * 2));
    info.NameSlots.assign(slotCount, -1);
    for (std::size_t i = 0; i < info.Members.size(); ++i) {
        std::size_t slot = LowerNameHash(info.Members[i].JsonName) & (slotCount - 1);
        while (info.NameSlots[slot] >= 0)
            slot = (slot + 1) & (slotCount - 1);
        info.NameSlots[slot] = std::int8_t(i);
    }
}

void JsonPropertyNameTable::Add(std::string_view name) {
    if (Find(name).empty())
        encoded_.push_back(EncodeName(name));
}

std::string_view JsonPropertyNameTable::Find(std::string_view name) const {
    for (const std::string& entry : encoded_)
        if (std::string_view(entry).substr(1, entry.size() - 3) == name)
            return entry;
    return {};
}

} // namespace Brenvik::json_detail
