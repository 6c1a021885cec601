#include "security/AlnumTokenPattern.h"

namespace Brenvik {

// The function-local static makes the first call thread-safe; later calls share the object.
const Pattern& AlnumTokenPattern::Instance() {
    static const Pattern instance(Text.toString());
    return instance;
}

} // namespace Brenvik
