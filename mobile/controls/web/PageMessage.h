#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Messages the map page sends, by its bridge object or by a navigation to the reserved host.
// The only message is a JSON object {"type": "open", "gid": "<group id>"}.
namespace Brenvik::PageMessage {

inline constexpr QStringView KindKey = u"type";
inline constexpr QStringView OpenGroupKind = u"open";
inline constexpr QStringView IdKey = u"gid";
// Longer texts are ignored unread.
inline constexpr qsizetype MaxLength = 64 * 1024;
static_assert(KindKey.size() == 4 && OpenGroupKind.size() == 4 && IdKey.size() == 3);

// The group id an open-group message names; none for anything else.
[[nodiscard]] std::optional<QString> OpenGroupId(QStringView text);

} // namespace Brenvik::PageMessage
