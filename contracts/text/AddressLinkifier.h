#pragma once

// Finds Korean address and place mentions in free text and turns them into map-search links.
// Stateless; any thread may call it. FindAddressLinks and FindLocationFieldLinks can throw
// PatternError (text/PatternError.h) of any reason: a configured match time-out that ran out, an
// engine limit, an unusable time-out setting. A caller that shows the text catches it and shows
// the text without links.

#include "records/Record.h"
#include "text/DetectedLink.h"

#include <QString>
#include <QStringView>

namespace Brenvik {

namespace AddressLinkifier {

// The address of a web map search up to where its query begins.
inline constexpr QStringView MapSearchPrefix = u"https://map.naver.com/p/search/";
static_assert(MapSearchPrefix.size() == 31);

// Road addresses anywhere, and the location items of labelled location lines; sorted by
// Start, never overlapping. Null or blank text gives EmptyDetectedLinks().
List<DetectedLink> FindAddressLinks(QStringView text);
// Road addresses, then the whole text as one location value with the relaxed item rule.
List<DetectedLink> FindLocationFieldLinks(QStringView text);

// The prefix followed by the UTF-8 of `query`, every byte outside A-Z a-z 0-9 - _ . ~
// written as %XX (a lone surrogate is written as U+FFFD). A null query gives a null text.
QString BuildMapSearchUrl(QStringView query);

} // namespace AddressLinkifier

// The one shared empty result.
const List<DetectedLink>& EmptyDetectedLinks();

} // namespace Brenvik
