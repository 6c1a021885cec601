/*
 * Turns one entity record into the texts and the colour that a row shows, working them out on each
 * read and storing none. Reads go through Entity(), which hands out a shared empty entity when the
 * row has no record, so the members here need no null check of their own.
 */
#include "viewmodels/SearchResultItemViewModel.h"

#include "records/EntityCategoryCatalog.h"
#include "viewmodels/CategoryBrushes.h"
#include "viewmodels/DistanceFormatter.h"
#include "viewmodels/SharedTexts.h"

namespace Brenvik {

const EntityInfo& SearchResultItemViewModel::Entity() const {
    static const EntityInfo none{};
    return record_ ? *record_ : none;
}

QString SearchResultItemViewModel::CategoryLabel() const {
    return EntityCategoryCatalog::CategoryDisplayText(Entity().Category);
}

QColor SearchResultItemViewModel::CategoryBrush() const {
    return CategoryBrushes::BrushFor(Entity().Category);
}

QString SearchResultItemViewModel::MetaLine() const {
    const EntityInfo& entity = Entity();
    const QString distance =
        entity.Distance ? DistancePrefix + DistanceFormatter::FormatDistance(*entity.Distance)
                        : QString();
    // An entity without a distance passes an empty text here; JoinParts skips blank parts, so no
    // stray separator appears.
    return SharedTexts::JoinParts(
        {entity.Item, distance, entity.InfoLine1, entity.InfoLine2, entity.InfoLine3});
}

QString SearchResultItemViewModel::TagLine() const {
    if (!HasTagList())
        return QStringLiteral("");
    return SharedTexts::TagPrefix + Entity().TagNames->join(SharedTexts::ListSeparator);
}

bool SearchResultItemViewModel::HasTagList() const {
    const TextArray& tags = Entity().TagNames;
    return tags && !tags->isEmpty();
}

} // namespace Brenvik
