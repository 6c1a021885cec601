#pragma once

#include <QtGlobal>
#include <ctime>

namespace Brenvik::Testing {

// CPU time of the calling thread: unlike the wall clock it does not grow while other work on the
// machine holds the processor, so a time limit on it holds on a busy machine too.
inline qint64 ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The thread CPU time that `run` takes, in milliseconds.
template <class Run> qint64 ThreadCpuMilliseconds(Run run) {
    const qint64 start = ThreadCpuNanoseconds();
    run();
    return (ThreadCpuNanoseconds() - start) / 1'000'000;
}

} // namespace Brenvik::Testing
