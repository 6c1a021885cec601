// brenvik-devserver: the Brenvik service API with Korean sample content on 127.0.0.1, for
// pairing the app during development. Prints its address, a pairing link and a pairing code,
// and runs until Ctrl-C.

#include "devserver/DevServer.h"
#include "peer/DevServerBanner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>

using namespace Qt::StringLiterals;
using namespace Brenvik::Testing::DevServerBanner;

namespace {

void Print(const QString& line) {
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// Ctrl-C and SIGTERM are taken synchronously by the main thread alone: blocked before any server
// thread starts (threads inherit the mask), then awaited.
sigset_t StopSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    return stopSignals;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"brenvik-devserver"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Serves the Brenvik API with sample content on 127.0.0.1 and prints a pairing link."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_s, u"Port on 127.0.0.1; 0 takes a free one."_s,
                                        u"port"_s, u"8080"_s);
    const QCommandLineOption plainOption(u"plain"_s,
                                         u"No channel key: the link pairs a plain connection."_s);
    parser.addOption(portOption);
    parser.addOption(plainOption);
    parser.process(app);

    bool portOk = false;
    const int port = parser.value(portOption).toInt(&portOk);
    if (!portOk || port < 0 || port > 65535) {
        std::fputs("brenvik-devserver: --port takes a number from 0 to 65535\n", stderr);
        return 2;
    }

    const sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        const Brenvik::DevServer::Server server({.Port = port, .Plain = parser.isSet(plainOption)});
        Print(AddressLine + server.Address());
        Print(SealedLine + (server.IsSealed() ? u"on"_s : u"off (--plain)"_s));
        Print(LinkLine + server.Link());
        Print(CodeLine + server.Code());
        Print(u"Press Ctrl-C to stop."_s);
        int received = 0;
        sigwait(&stopSignals, &received);
        Print(u"Stopping."_s);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brenvik-devserver: %s\n", error.what());
        return 1;
    }
    return 0;
}
