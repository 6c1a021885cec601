#pragma once

#include "peer/ServicePeer.h"

#include <QString>

// What the tests give the peers to play the service for the app under test.
namespace Brenvik::Testing {

// Options for a test process: the expected installation id and platform of this device.
ServicePeer::Options PeerOptionsForThisDevice();

// The source tree's sample content (the development server's).
QString SampleContentFolder();

} // namespace Brenvik::Testing
