#pragma once

#include <QString>
#include <QStringView>

namespace Brenvik {

// The text as URI data: UTF-8, every byte outside the RFC 3986 unreserved set (A-Z a-z 0-9 - . _
// ~) percent-encoded with upper-case hex digits. A surrogate pair is one code point; a lone
// surrogate is encoded as U+FFFD.
[[nodiscard]] QString EscapeUriData(QStringView text);

} // namespace Brenvik
