#pragma once

// The small patterns that take a location list apart, judge one item, drop generic road names
// and clean a link's text into a map query. Each is one shared, immutable Pattern built at first
// use.

#include "pattern/Pattern.h"

#include <QString>
#include <QStringView>

namespace Brenvik {

// Blanks, list bullets, blanks at the start of one line.
namespace LeadingBulletPattern {

inline constexpr QStringView Bullets = u"-*\u2022\u00B7";
const Pattern& Instance();

} // namespace LeadingBulletPattern

// What precedes the items of a location value: blanks, bullets, a label with its colon and a
// parenthesised postcode, each optional (so it always matches, possibly empty).
namespace LocationLabelPrefixPattern {

const Pattern& Instance();

} // namespace LocationLabelPrefixPattern

// One separator between location items, only where the search starts.
namespace LocationListSeparatorPattern {

inline constexpr QStringView SeparatorCharacters = u",;/|\u00B7\u3001\uFF0C\uFF0F";
const Pattern& Instance();

} // namespace LocationListSeparatorPattern

// Where an item's tail of remarks begins: a parenthesis, or a remark word with the white space
// before it. A white-space run is only entered at its start: any match inside a run would have
// been found at the run's start already, and skipping those positions keeps a search linear on
// long runs.
namespace AddressTailCutPattern {

const Pattern& Instance();

} // namespace AddressTailCutPattern

// A vicinity word closing the text ("near ...", "... area"). White-space runs are entered at
// their start only, as for the tail cut.
namespace TrailingVicinityPattern {

const Pattern& Instance();
// `text` trimmed, then with every match removed and the rest trimmed, again and again until
// nothing changes. Every match ends at the end of the text, so each round only searches the
// last word and the white space before it: linear in the length of the text.
QString StripAll(QStringView text);

} // namespace TrailingVicinityPattern

// A floor or room number anywhere, or a building designation opening the text.
namespace FloorUnitPattern {

const Pattern& Instance();

} // namespace FloorUnitPattern

// Words that name no place (remote work, nationwide, to be agreed, ...); ignores case.
namespace NonPlaceLocationPattern {

const Pattern& Instance();

} // namespace NonPlaceLocationPattern

// A whole road-name text that is too generic to be an address on its own.
namespace GenericRoadNamePattern {

const Pattern& Instance();

} // namespace GenericRoadNamePattern

// Postcodes, parenthesised remarks and vicinity words between white space, removed from queries.
namespace BracketNoisePattern {

const Pattern& Instance();

} // namespace BracketNoisePattern

// Unit numbers (floor, room) and arrows, removed from queries.
namespace UnitNumberOrArrowPattern {

const Pattern& Instance();

} // namespace UnitNumberOrArrowPattern

namespace WhitespaceRunPattern {

const Pattern& Instance();

} // namespace WhitespaceRunPattern

} // namespace Brenvik
