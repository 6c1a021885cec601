#pragma once

#include "peer/TestHttpServer.h"

namespace Brenvik::Testing {

// What a test that may show web pages does before its application object exists: WebEngine is
// initialised, and the service's pages are served on loopback and made the service address
// (which the app reads once).
class WebTestSetUp {
public:
    WebTestSetUp();
    ~WebTestSetUp();
    WebTestSetUp(const WebTestSetUp&) = delete;
    WebTestSetUp& operator=(const WebTestSetUp&) = delete;

    // The server of the service's pages, while the set-up lives.
    [[nodiscard]] static TestHttpServer& Pages();

    // Registers WebEngine's QML types, once the application object exists. Qt warns about some of
    // its own types while it registers them; done before the tests, that stays out of the tests
    // that fail on any warning.
    static void ImportWebEngineQml();

private:
    TestHttpServer pages_;
};

} // namespace Brenvik::Testing
