#pragma once

#include "records/EntityCategory.h"

#include <QList>
#include <QString>

namespace Brenvik::EntityCategoryCatalog {

// The Korean display text of a known category; any other value shows as its number.
QString CategoryDisplayText(EntityCategory category);

// The categories offered as search filters, in order: one shared list, built on first use.
const QList<EntityCategory>& FilterCategories();

} // namespace Brenvik::EntityCategoryCatalog
