#include "records/FormField.h"

#include <algorithm>

namespace Brenvik {
namespace {

// Exactly the 25 code points with the Unicode White_Space property, all in the BMP; Qt's own
// classification follows its Unicode tables and is not pinned to this set.
bool IsWhiteSpace(char16_t c) {
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

} // namespace

bool FormField::IsBlank() const {
    return std::all_of(Value.cbegin(), Value.cend(),
                       [](QChar c) { return IsWhiteSpace(c.unicode()); });
}

} // namespace Brenvik
