#pragma once

#include "peer/TestHttpServer.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

namespace TextRoundTrip {

// A text that text boxes draw their own way: CR LF, a no-break space, a tab, a lone surrogate and
// trailing spaces. A box that shows it and is not edited must leave it as it is.
inline QString Awkward() {
    return QStringLiteral(u"첫 줄\r\n둘째\u00A0줄\t끝") + QChar(0xD800) + QStringLiteral(u"  ");
}

// The bodies (or, with `targets`, the raw targets) of the requests whose path holds `path`, in
// arrival order.
inline QList<QByteArray> Sent(const Brenvik::Testing::TestHttpServer& server, QByteArrayView path,
                              bool targets = false) {
    QList<QByteArray> sent;
    for (const Brenvik::Testing::RecordedRequest& request : server.Requests())
        if (request.Path.contains(path))
            sent << (targets ? request.Target : request.Body);
    return sent;
}

} // namespace TextRoundTrip
