/*
 * Accepts a page message only if size, JSON syntax and both fields pass in turn; any failure gives
 * none.
 */
#include "controls/web/PageMessage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Brenvik::PageMessage {

std::optional<QString> OpenGroupId(QStringView text) {
    if (text.isEmpty() || text.size() > MaxLength)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue kind = root.value(KindKey);
    const QJsonValue id = root.value(IdKey);
    // Both values must be strings: a gid of 42 is refused, not converted, while an empty string
    // passes.
    if (!kind.isString() || kind.toString() != OpenGroupKind || !id.isString())
        return std::nullopt;
    return id.toString();
}

} // namespace Brenvik::PageMessage
