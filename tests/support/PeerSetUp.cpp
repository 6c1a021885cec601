/*
 * Fills the peer options with this device's installation id and platform name, and returns a
 * sample folder fixed at build time.
 */
#include "support/PeerSetUp.h"

#include "services/DeviceIdentity.h"

namespace Brenvik::Testing {

ServicePeer::Options PeerOptionsForThisDevice() {
    ServicePeer::Options options;
    options.InstallationId = DeviceIdentity::InstallationId();
    options.PlatformName = DeviceIdentity::PlatformName.toString();
    return options;
}

QString SampleContentFolder() {
    return QStringLiteral(BRENVIK_SAMPLE_CONTENT_DIR);
}

} // namespace Brenvik::Testing
