#pragma once

#include <QByteArrayView>
#include <QString>

namespace Brenvik {

// The parse step of every read, before any record mapping: the error the JSON text gives (UTF-8,
// grammar, nesting beyond the depth limit, numbers beyond 64-bit range), or a null text when it
// parses.
QString JsonParseError(QByteArrayView utf8);

} // namespace Brenvik
