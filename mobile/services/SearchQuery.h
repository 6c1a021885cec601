#pragma once

#include "records/EntityCategory.h"

#include <QList>
#include <QString>

namespace Brenvik {

// The filters of one entity search. A refresh takes them from the page; its load-mores send the
// same filters, so every row shown answers one query.
struct SearchQuery {
    // Terms joined with single spaces; blank sends no query text.
    QString Text{};
    // Empty for every category.
    QList<EntityCategory> Categories{};
    bool FirstFilter = true;
    bool SecondFilter = false;
    // Null sends no sort.
    QString SortKey{};
    // The device's location text; null sends none.
    QString Location{};
    // The place typed in place of the device's location; blank sends none.
    QString LocationOverride{};
};

} // namespace Brenvik
