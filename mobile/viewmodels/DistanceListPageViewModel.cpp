/*
 * Adds a choice of sort order and a location override to a list page. The constructor supplies the
 * label and key of the first sort option; the other three are fixed. The sort index ties the
 * labels to the keys, so both must keep the same order. The override is edited as a plain property
 * and reaches the store only through the apply and clear commands, which then refresh the list.
 */
#include "viewmodels/DistanceListPageViewModel.h"

#include "services/LocationOverrideStore.h"
#include "viewmodels/Command.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SharedTexts.h"
#include "wire/ApiProtocol.h"

namespace Brenvik {

using D = DistanceListPageViewModel;

DistanceListPageViewModel::DistanceListPageViewModel(std::shared_ptr<ApiClient> api,
                                                     QStringView firstSortLabel,
                                                     QLatin1StringView firstSortKey,
                                                     QObject* parent)
    : ListPageViewModel(std::move(api), parent)
    , firstSortLabel_(firstSortLabel)
    , firstSortKey_(firstSortKey)
    , locationOverride_(LocationOverrideStore::Value()) {}

DistanceListPageViewModel::~DistanceListPageViewModel() = default;

QStringList DistanceListPageViewModel::SortOptions() const {
    return {firstSortLabel_.toString(), SharedTexts::NewestSortLabel.toString(),
            SharedTexts::DistanceSortLabel.toString(), SharedTexts::NameSortLabel.toString()};
}

QString DistanceListPageViewModel::SortKey() const {
    // The cases follow the positions in SortOptions(), so DistanceSortIndex has to be 2, the place
    // of the distance label. Index 0 takes the default branch, as does an index outside the list,
    // such as -1 or 4.
    switch (sortIndex_) {
    case 1:
        return ApiProtocol::NewestSort;
    case DistanceSortIndex:
        return ApiProtocol::DistanceSort;
    case 3:
        return ApiProtocol::TitleSort;
    default:
        return firstSortKey_;
    }
}

void DistanceListPageViewModel::setSortIndex(int value) {
    // IsDistanceSort depends on the index, so it is announced along with it.
    SetProperty(sortIndex_, value, Notice(PropertyNames::SortIndex, &D::SortIndexChanged),
                {Notice(PropertyNames::IsDistanceSort, &D::IsDistanceSortChanged)},
                &D::OnSortIndexChanged);
}

void DistanceListPageViewModel::setLocationOverride(QString value) {
    SetProperty(locationOverride_, std::move(value),
                Notice(PropertyNames::LocationOverride, &D::LocationOverrideChanged));
}

QString DistanceListPageViewModel::LocationOverrideLabel() const {
    // Read from the store and not from the edited text, so the label shows the override in force
    // while the user is still typing.
    const QString stored = LocationOverrideStore::Value();
    if (stored.isNull())
        return SharedTexts::NoLocationOverrideLabel.toString();
    return SharedTexts::LocationOverridePrefix + stored;
}

Command* DistanceListPageViewModel::ApplyLocationOverrideCommand() {
    return Command::Lazy(applyLocationOverrideCommand_, this, &D::ApplyLocationOverrideAsync);
}

Command* DistanceListPageViewModel::ClearLocationOverrideCommand() {
    return Command::Lazy(clearLocationOverrideCommand_, this, &D::ClearLocationOverrideAsync);
}

QCoro::Task<> DistanceListPageViewModel::ApplyLocationOverrideAsync() {
    // The store is written before the label is announced, because the label is read back from it.
    LocationOverrideStore::Set(locationOverride_);
    RaisePropertyChanged(
        Notice(PropertyNames::LocationOverrideLabel, &D::LocationOverrideLabelChanged));
    co_await RefreshAsync();
}

QCoro::Task<> DistanceListPageViewModel::ClearLocationOverrideAsync() {
    // The edited text is emptied together with the store; otherwise the old override would stay in
    // the field and the next apply would bring it back.
    setLocationOverride(QString());
    LocationOverrideStore::Set(QString());
    RaisePropertyChanged(
        Notice(PropertyNames::LocationOverrideLabel, &D::LocationOverrideLabelChanged));
    co_await RefreshAsync();
}

} // namespace Brenvik
