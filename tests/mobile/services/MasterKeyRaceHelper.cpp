// One of two first starts at once on an empty keychain, for DefaultSecretStoreTest:
//   MasterKeyRaceHelper <profile file> <own mark> <other mark>
// saves the sample profile through the default secret store. Should this process come to make
// the master key, it leaves its mark first and holds the step open until the other's mark shows
// or a while has passed, so that two processes that both make one are caught.
#include "mobile/services/SecretSamples.h"
#include "services/DefaultSecretStore.h"
#include "services/ProfileStore.h"
#include "services/SecretStore.h"
#include "services/ServiceException.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <chrono>
#include <cstdio>

using namespace Brenvik;
using namespace std::chrono_literals;

namespace {

QCoro::Task<> HoldAsync(QString own, QString other) {
    QFile mark(own);
    if (mark.open(QIODevice::WriteOnly))
        mark.close();
    const QDeadlineTimer hold(1s * BRENVIK_TIMING_FACTOR);
    while (!QFile::exists(other) && !hold.hasExpired())
        co_await QCoro::sleepFor(10ms);
}

QCoro::Task<int> SaveAsync() {
    try {
        co_await ProfileStore::SaveAsync(Testing::SecretSamples::Full);
    } catch (const ServiceException& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Message()));
        co_return 1;
    } catch (...) {
        std::fprintf(stderr, "the save failed\n");
        co_return 1;
    }
    co_return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    ProfileStore::SetFilePath(arguments[1]);
    const QString own = arguments[2];
    const QString other = arguments[3];
    SecretStore::SetCurrent(
        std::make_shared<DefaultSecretStore>([own, other] { return HoldAsync(own, other); }));
    return QCoro::waitFor(SaveAsync());
}
