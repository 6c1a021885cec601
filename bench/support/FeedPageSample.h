#pragma once

// The 50-item feed page that the benchmarks share: Korean sample items with every member set
// as a busy server sends them, and the page's JSON bytes.

#include "records/FeedItemPage.h"

#include <QByteArray>
#include <QJsonObject>

namespace Brenvik::FeedPageSample {

inline constexpr int ItemCount = 50;

// Item `index` of an endless feed: ids differ for every index, the other texts repeat.
Ref<FeedItem> MakeItem(int index);

// Items `first` to `first + ItemCount - 1`, with the total and the category list of a server.
FeedItemPage MakePage(int first = 0);

// The page as the JSON object a QJsonDocument client would build.
QJsonObject ToQJson(const FeedItemPage& page);

// The page of MakePage() (built once).
const FeedItemPage& Page();

// Page() as a server sends it: compact UTF-8 with the Korean text unescaped (built once).
const QByteArray& PageBytes();

} // namespace Brenvik::FeedPageSample
