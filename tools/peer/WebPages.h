#pragma once

namespace Brenvik::Testing {

class TestHttpServer;

// Serves the service's web pages as the app addresses them: the start page (a welcome that names
// the app's sections, light or dark by its mode query, with one link off the service) and the map
// page (a sample map on a plain canvas that records the app's calls and sends marker clicks back).
void ServeWebPages(TestHttpServer& server);

} // namespace Brenvik::Testing
