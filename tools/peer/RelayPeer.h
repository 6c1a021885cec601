#pragma once

#include "peer/TestHttpServer.h"

#include <QString>
#include <mutex>
#include <optional>

namespace Brenvik::Testing {

class ServicePeer;

// The relay route of one server, on its own TestHttpServer:
//   GET <infix><escaped route id>          discovery; needs "Authorization: <scheme> <relay
//                                         token>" (else 401) and answers the announced base
//                                         address as a ResolvedEndpoint, or its script;
//   <infix><escaped route id><path>        a relayed request; needs the relay-token header (else
//                                         401) and is forwarded in-process to the origin, or
//                                         answered by its script (502 without either).
// Another route id gets 404. The origin must outlive the relay.
class RelayPeer {
public:
    struct Options {
        QString RouteId = QStringLiteral("Route0123456789");
        QString RelayToken = QStringLiteral("relay-token-0123456789");
        int Port = 0;
    };

    RelayPeer();
    explicit RelayPeer(Options options);

    TestHttpServer& Server() { return server_; }
    QUrl BaseUrl() const { return server_.BaseUrl(); }
    const Options& PeerOptions() const { return options_; }

    // Discovery answers this base address (none: 404 until one is announced).
    void AnnounceBase(QString baseAddress);
    // Discovery answers this instead of the announced address (cleared with none).
    void ScriptDiscovery(std::optional<TestReply> reply);

    void ForwardTo(ServicePeer* origin);
    // Relayed requests get this instead of being forwarded (cleared with none).
    void ScriptRelayed(std::optional<TestReply> reply);

private:
    TestReply Serve(const RecordedRequest& request);
    TestReply Discover(const RecordedRequest& request);
    TestReply Relay(const RecordedRequest& request, QByteArrayView path);

    Options options_;
    mutable std::mutex mutex_;
    QString announcedBase_;
    std::optional<TestReply> discoveryScript_;
    std::optional<TestReply> relayedScript_;
    ServicePeer* origin_ = nullptr;
    TestHttpServer server_; // last: it stops serving before the state above goes away
};

} // namespace Brenvik::Testing
