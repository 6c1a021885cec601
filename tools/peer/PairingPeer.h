#pragma once

#include "peer/TestHttpServer.h"
#include "records/ConnectionProfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <mutex>

namespace Brenvik::Testing {

// The service's two pairing endpoints over a table of codes, for tests and the development
// server. The sealed endpoint finds a code by its lookup id and answers with its pairing link
// sealed under the code's redeem key; the plain endpoint takes the code itself. An unknown code
// gets 400 with an error text (never 404, which tells the client that the sealed endpoint is
// missing), a body that does not read gets 400.
//
//   PairingPeer peer;
//   peer.AddCode(u"K7Q2M9XA"_s, PairingPeer::AppLink(profile));
//   peer.Mount(server);
class PairingPeer {
public:
    static constexpr int UnknownCodeStatus = 400;
    static constexpr QStringView UnknownCodeError = u"코드가 없거나 만료되었습니다.";

    // Adds a normalised code and the link it redeems for. Derives the code's secrets, which
    // takes a moment.
    void AddCode(const QString& code, const QString& link);

    // Without the sealed endpoint, it answers 404, as an older service would.
    void SetSealedEndpoint(bool enabled);

    // Routes both endpoints of `server` to this peer, which must outlive the server.
    void Mount(TestHttpServer& server);

    TestReply HandleSealed(const RecordedRequest& request) const;
    TestReply HandlePlain(const RecordedRequest& request) const;

    // The link of the app form that carries `profile`.
    static QString AppLink(const ConnectionProfile& profile);

    // A sealed reply's JSON body: `link` sealed under `key` with `associatedData`.
    static QByteArray SealedReplyBody(QByteArrayView key, const QString& link,
                                      QByteArrayView associatedData);
    static QByteArray SealedReplyBody(QByteArrayView key, const QString& link);

private:
    struct Code {
        QByteArray Key;
        QString Link;
    };

    mutable std::mutex mutex_;
    QHash<QString, Code> byLookupId_;
    QHash<QString, QString> linkByCode_;
    bool sealedEndpoint_ = true;
};

} // namespace Brenvik::Testing
