#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Brenvik::Testing {

// The built development server run as a child process: started with its arguments, read up to
// its printed pairing code, and stopped with Ctrl-C (SIGINT). Killed if still running when
// destroyed.
class DevServerProcess {
public:
    DevServerProcess() = default;
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    // Starts `executable` (e.g. with "--port", "0") and waits until it has printed its address,
    // link and code; false with the reason in `error` when it does not within the deadline.
    bool Start(const QString& executable, const QStringList& arguments, QString& error);

    QUrl Address() const { return address_; }
    QString Link() const { return link_; }
    QString Code() const { return code_; }
    // Everything the server printed so far.
    QString Printed() const { return printed_; }

    // Sends SIGINT and waits; true when the server ended by itself with exit code 0.
    bool Stop();

    static constexpr int StartDeadlineMs = 30000;

private:
    void ReadLines();

    QProcess process_;
    QString printed_;
    QUrl address_;
    QString link_;
    QString code_;
};

} // namespace Brenvik::Testing
