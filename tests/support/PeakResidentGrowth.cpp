/*
 * Measures the growth of resident memory from the kernel's figures for this process. The
 * constructor restarts the peak and then reads the starting size, which later readings subtract.
 */
#include "support/PeakResidentGrowth.h"

#include <QByteArray>
#include <QFile>

namespace Brenvik::Testing {

namespace {

// A "Name:  1234 kB" line of /proc/self/status in bytes; -1 when absent.
qint64 StatusBytes(QByteArrayView name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon must follow the name directly, so a longer name with the same beginning does
        // not match.
        if (!line.startsWith(name) || line.indexOf(':') != name.size())
            continue;
        bool ok = false;
        const qint64 kib = line.mid(name.size() + 1).trimmed().split(' ').front().toLongLong(&ok);
        return ok ? kib * 1024 : -1;
    }
    return -1;
}

} // namespace

PeakResidentGrowth::PeakResidentGrowth() {
    // Writing 5 restarts the peak (VmHWM) from the current resident size.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // Unbuffered, so the result of the write shows whether the kernel took it.
    measuring_ =
        clearRefs.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && clearRefs.write("5") == 1;
    clearRefs.close();
    start_ = StatusBytes("VmRSS");
    measuring_ = measuring_ && start_ >= 0;
}

qint64 PeakResidentGrowth::PeakBytes() const {
    return StatusBytes("VmHWM") - start_;
}

qint64 PeakResidentGrowth::RetainedBytes() const {
    // Negative when the process has shrunk since the start.
    return StatusBytes("VmRSS") - start_;
}

} // namespace Brenvik::Testing
