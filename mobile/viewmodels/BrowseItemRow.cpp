/*
 * Turns one group record into the texts and colours that a browse card shows. The getters reach
 * the record through Group(), which puts a default GroupInfo in place of a missing one, so a row
 * without a record can be read like any other.
 */
#include "viewmodels/BrowseItemRow.h"

#include "viewmodels/DistanceFormatter.h"
#include "viewmodels/GroupStyling.h"
#include "viewmodels/SharedTexts.h"

namespace Brenvik {

const GroupInfo& BrowseItemRow::Group() const {
    // Static because the function returns a reference, which has to outlive the call.
    static const GroupInfo none{};
    return record_ ? *record_ : none;
}

QString BrowseItemRow::Title() const {
    return Group().Title;
}

QString BrowseItemRow::GroupName() const {
    return Group().GroupName;
}

QColor BrowseItemRow::BadgeBrush() const {
    return GroupStyling::BrushForKind(Group().Kind);
}

QString BrowseItemRow::Subtitle() const {
    return Group().Subtitle;
}

bool BrowseItemRow::HasSubtitle() const {
    return !Group().Subtitle.isEmpty();
}

QString BrowseItemRow::ProgressText() const {
    return GroupStyling::ProgressText(Group());
}

QColor BrowseItemRow::LevelBrush() const {
    const GroupInfo& group = Group();
    // A marked group passes no countdown, so its colour is that of the no-value case whatever
    // Countdown holds.
    return GroupStyling::BrushForLevel(group.IsMarked ? std::nullopt : group.Countdown);
}

QString BrowseItemRow::MetaLine() const {
    const GroupInfo& group = Group();
    // Only a null region gets the placeholder text; an empty one is passed on as it is.
    const QString region =
        group.Region.isNull() ? SharedTexts::UnknownRegion.toString() : group.Region;
    const QString distance =
        group.Distance ? DistanceFormatter::FormatDistance(*group.Distance) : QString();
    // PrimaryInfo stands in only for a null SecondaryInfo; an empty SecondaryInfo still wins.
    const QString info = group.SecondaryInfo.isNull() ? group.PrimaryInfo : group.SecondaryInfo;
    return SharedTexts::JoinParts({region, distance, info});
}

QString BrowseItemRow::CountText() const {
    const QString& size = Group().SizeInfo;
    if (size.isEmpty())
        return QStringLiteral("");
    return CountPrefix + size;
}

QString BrowseItemRow::Topics() const {
    const TextArray& topics = Group().Topics;
    if (!topics || topics->isEmpty())
        return QStringLiteral("");
    // mid stops at the end of the list: five topics give the first three, two give both.
    return topics->mid(0, ShownTopics).join(SharedTexts::PartSeparator);
}

bool BrowseItemRow::HasTags() const {
    const TextArray& topics = Group().Topics;
    return topics && !topics->isEmpty();
}

bool BrowseItemRow::IsFollowed() const {
    return Group().IsFollowed;
}

} // namespace Brenvik
