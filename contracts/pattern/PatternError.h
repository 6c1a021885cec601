#pragma once

#include <QString>
#include <stdexcept>

namespace Brenvik {

// The one error a text pattern raises: the configured match time-out ran out, the engine hit one
// of its limits, or the pattern could not be built (a bad pattern text, an out-of-range time-out
// setting). Whatever the reason, the search is abandoned and its partial result discarded, so a
// caller that can do without the match (plain text instead of links) catches just this type.
class PatternError final : public std::runtime_error {
public:
    enum class Reason {
        TimedOut,
        MatchLimit,
        DepthLimit,
        HeapLimit,
        JitStackLimit,
        InvalidTimeout,
        InvalidPattern,
        EngineFailure,
    };

    PatternError(Reason reason, const QString& detail);

    Reason Why() const { return reason_; }

private:
    Reason reason_;
};

} // namespace Brenvik
