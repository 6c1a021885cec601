#pragma once

#include "peer/PairingPeer.h"
#include "peer/ServicePeer.h"

#include <QString>
#include <memory>

namespace Brenvik::DevServer {

struct Settings {
    int Port = 8080;
    bool Plain = false; // no channel key: the link pairs a plain connection
};

// One running development server: the service peer over the sample content with fresh
// credentials, and the pairing endpoints that redeem its code.
class Server {
public:
    // Throws std::runtime_error when the content does not load, the random source fails or the
    // port is taken.
    explicit Server(const Settings& settings);

    QString Address() const;
    const QString& Link() const { return link_; }
    const QString& Code() const { return code_; }
    bool IsSealed() const { return sealed_; }

    static constexpr QLatin1StringView ContentFolder{":/content"};

private:
    QString link_;
    QString code_;
    bool sealed_ = false;
    Testing::PairingPeer pairing_; // outlives the peer's server, which routes to it
    std::unique_ptr<Testing::ServicePeer> peer_;
};

} // namespace Brenvik::DevServer
