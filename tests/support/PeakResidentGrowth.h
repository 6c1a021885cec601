#pragma once

#include <QtGlobal>

namespace Brenvik::Testing {

// How far the process's resident memory rises from the moment it is made, as Linux reports it in
// /proc/self: the peak is restarted from the current size, so earlier peaks do not count. Other
// threads of the process (in-process peers included) count too.
class PeakResidentGrowth {
public:
    PeakResidentGrowth();

    // False where the system keeps no restartable peak; the figures are then meaningless.
    bool IsMeasuring() const { return measuring_; }
    // The highest resident size since the start, less the size at the start.
    qint64 PeakBytes() const;
    // The resident size now, less the size at the start.
    qint64 RetainedBytes() const;

private:
    qint64 start_ = 0;
    bool measuring_ = false;
};

} // namespace Brenvik::Testing
