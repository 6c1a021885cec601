#pragma once

// The small patterns that take a location list apart, judge one item, drop generic road names
// and clean a link's text into a map query. Each is one shared, immutable Pattern built at first
// use.

#include "pattern/Pattern.h"

#include <QString>
#include <QStringView>

namespace Brenvik {

// Blanks, list bullets, blanks at the start of one line.
class LeadingBulletPattern final {
public:
    static constexpr QStringView Bullets = u"-*\u2022\u00B7";
    static const Pattern& Instance();
};

// What precedes the items of a location value: blanks, bullets, a label with its colon and a
// parenthesised postcode, each optional (so it always matches, possibly empty).
class LocationLabelPrefixPattern final {
public:
    static const Pattern& Instance();
};

// One separator between location items, only where the search starts.
class LocationListSeparatorPattern final {
public:
    static constexpr QStringView SeparatorCharacters = u",;/|\u00B7\u3001\uFF0C\uFF0F";
    static const Pattern& Instance();
};

// Where an item's tail of remarks begins: a parenthesis, or a remark word with the white space
// before it. A white-space run is only entered at its start: any match inside a run would have
// been found at the run's start already, and skipping those positions keeps a search linear on
// long runs.
class AddressTailCutPattern final {
public:
    static const Pattern& Instance();
};

// A vicinity word closing the text ("near ...", "... area"). White-space runs are entered at
// their start only, as for the tail cut.
class TrailingVicinityPattern final {
public:
    static const Pattern& Instance();
    // `text` trimmed, then with every match removed and the rest trimmed, again and again until
    // nothing changes. Every match ends at the end of the text, so each round only searches the
    // last word and the white space before it: linear in the length of the text.
    static QString StripAll(QStringView text);
};

// A floor or room number anywhere, or a building designation opening the text.
class FloorUnitPattern final {
public:
    static const Pattern& Instance();
};

// Words that name no place (remote work, nationwide, to be agreed, ...); ignores case.
class NonPlaceLocationPattern final {
public:
    static const Pattern& Instance();
};

// A whole road-name text that is too generic to be an address on its own.
class GenericRoadNamePattern final {
public:
    static const Pattern& Instance();
};

// Postcodes, parenthesised remarks and vicinity words between white space, removed from queries.
class BracketNoisePattern final {
public:
    static const Pattern& Instance();
};

// Unit numbers (floor, room) and arrows, removed from queries.
class UnitNumberOrArrowPattern final {
public:
    static const Pattern& Instance();
};

class WhitespaceRunPattern final {
public:
    static const Pattern& Instance();
};

} // namespace Brenvik
