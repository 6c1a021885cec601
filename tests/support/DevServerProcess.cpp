/*
 * Runs a child process and reads its standard output line by line until a code arrives. Start
 * alternates between waiting and ReadLines, which sorts lines by their prefix into address, link
 * and code. The code alone ends the wait, whether or not the other two were seen. Stop or the
 * destructor ends the child.
 */
#include "support/DevServerProcess.h"

#include "peer/DevServerBanner.h"

#include <QDeadlineTimer>
#include <csignal>

using namespace Qt::StringLiterals;

namespace Brenvik::Testing {

using namespace DevServerBanner;

DevServerProcess::~DevServerProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

bool DevServerProcess::Start(const QString& executable, const QStringList& arguments,
                             QString& error) {
    // Errors go straight to the test's own error output, so only standard output is parsed and
    // collected.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(executable, arguments);
    if (!process_.waitForStarted()) {
        error = process_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(StartDeadlineMs);
    while (code_.isNull()) {
        if (process_.state() == QProcess::NotRunning) {
            error = u"the development server ended before printing its code: "_s + printed_;
            return false;
        }
        if (deadline.hasExpired()) {
            error = u"the development server printed no code in time: "_s + printed_;
            return false;
        }
        // Waits at most 500 ms at a time, or less near the deadline, so an ended process is
        // noticed soon.
        process_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 500)));
        ReadLines();
    }
    return true;
}

void DevServerProcess::ReadLines() {
    // A partial line stays buffered until its newline comes, so no value is cut short.
    while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        printed_ += line + u'\n';
        if (line.startsWith(AddressLine))
            address_ = QUrl(line.sliced(AddressLine.size()), QUrl::StrictMode);
        else if (line.startsWith(LinkLine))
            link_ = line.sliced(LinkLine.size());
        else if (line.startsWith(CodeLine))
            code_ = line.sliced(CodeLine.size());
    }
}

bool DevServerProcess::Stop() {
    if (process_.state() == QProcess::NotRunning)
        return false;
    ::kill(pid_t(process_.processId()), SIGINT);
    if (!process_.waitForFinished(10000))
        return false;
    // Collects what was printed after the last ReadLines call.
    printed_ += QString::fromUtf8(process_.readAll());
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

} // namespace Brenvik::Testing
