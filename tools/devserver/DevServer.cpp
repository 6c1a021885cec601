/*
 * Assembles the development server: the constructor draws fresh credentials, loads the sample
 * content and starts the service peer, then packs address and credentials into a pairing link that
 * a random code redeems. The order matters, because the link needs the peer's address and the
 * pairing routes are mounted on the peer's own HTTP server.
 */
#include "devserver/DevServer.h"

#include "peer/WebPages.h"
#include "records/ConnectionProfile.h"
#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "wire/PairingProtocol.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace Brenvik::DevServer {

namespace {

constexpr qsizetype SecretSize = 32;
constexpr QLatin1StringView CodeAlphabet{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"};

QByteArray Random(qsizetype count) {
    std::optional<QByteArray> bytes = EnvelopeCrypto::RandomBytes(count);
    if (!bytes)
        throw std::runtime_error("the random source failed");
    return *bytes;
}

// Eight characters of the pairing alphabet, each uniform: bytes that would favour the first
// letters are drawn again.
QString NewCode() {
    QString code;
    // With 36 characters the limit is 256 - 4 = 252, seven full rounds of the alphabet. Byte 251
    // gives 251 % 36 = 35, the final '9'; bytes 252 to 255 are dropped, as they would give A to D
    // an eighth chance.
    const int limit = 256 - 256 % int(CodeAlphabet.size());
    while (code.size() < PairingProtocol::CodeLength)
        for (const char byte : Random(PairingProtocol::CodeLength)) {
            // char may be signed; without the cast a byte above 127 could become a negative index.
            const int value = static_cast<unsigned char>(byte);
            if (value < limit && code.size() < PairingProtocol::CodeLength)
                code.append(CodeAlphabet[value % CodeAlphabet.size()]);
        }
    return code;
}

Testing::ServiceContent SampleContent() {
    QString error;
    std::optional<Testing::ServiceContent> content =
        Testing::ServiceContent::Load(Server::ContentFolder.toString(), error);
    if (!content)
        throw std::runtime_error("sample content: " + error.toStdString());
    return std::move(*content);
}

} // namespace

Server::Server(const Settings& settings)
    : sealed_(!settings.Plain) {
    Testing::ServicePeer::Options options;
    options.AccessToken = Base64Url::Base64UrlEncode(Random(SecretSize));
    options.Port = settings.Port;
    if (sealed_)
        options.ChannelKey = Random(SecretSize);
    Testing::ServiceContent content = SampleContent();
    // Copied out before the content is moved into the peer, because the profile below still needs
    // it.
    const QString displayName = content.Status->DisplayName;
    peer_ = std::make_unique<Testing::ServicePeer>(options);
    peer_->SetContent(std::move(content));

    const ConnectionProfile profile{
        .BaseUrl = Address(),
        .AccessToken = options.AccessToken,
        .DisplayName = displayName,
        .Key = sealed_ ? Base64Url::Base64UrlEncode(*options.ChannelKey) : QString(),
    };
    link_ = Testing::PairingPeer::AppLink(profile);
    code_ = NewCode();
    pairing_.AddCode(code_, link_);
    pairing_.Mount(peer_->Server());
    Testing::ServeWebPages(peer_->Server());
}

QString Server::Address() const {
    return peer_->BaseUrl().toString();
}

} // namespace Brenvik::DevServer
