#pragma once

#include <QString>
#include <QTest>
#include <QtGlobal>

namespace Brenvik::Testing {

// The main of a test program with two sets of cases: against a real Secret Service in a private
// session (run-with-private-keyring.sh sets BRENVIK_PRIVATE_KEYRING), or, run plainly, where no
// session bus answers, whatever session it runs in.
template <class Application, class RealKeychainCases, class NoKeychainCases>
int KeychainTestMain(int argc, char** argv) {
    const bool privateKeyring = qEnvironmentVariable("BRENVIK_PRIVATE_KEYRING") == u"1";
    if (!privateKeyring) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brenvik-no-bus");
        qunsetenv("DISPLAY");
    }
    Application app(argc, argv);
    if (privateKeyring) {
        RealKeychainCases cases;
        return QTest::qExec(&cases, argc, argv);
    }
    NoKeychainCases cases;
    return QTest::qExec(&cases, argc, argv);
}

} // namespace Brenvik::Testing
