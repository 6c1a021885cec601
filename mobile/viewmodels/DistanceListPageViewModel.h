#pragma once

#include "viewmodels/ListPageViewModel.h"

#include <QCoroTask>
#include <QLatin1StringView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtQmlIntegration>
#include <memory>

namespace Brenvik {

class ApiClient;
class Command;

// A list page with four sorts: the page's own first, then newest, by distance and by name. The
// distance sort measures from the device's location, or from a place the user typed instead (the
// location override, kept in LocationOverrideStore for every page). Applying or clearing the
// override refreshes the page; a change of the sort reloads it.
class DistanceListPageViewModel : public Brenvik::ListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell.")
    Q_PROPERTY(QStringList SortOptions READ SortOptions CONSTANT FINAL)
    Q_PROPERTY(int SortIndex READ SortIndex WRITE setSortIndex NOTIFY SortIndexChanged FINAL)
    Q_PROPERTY(bool IsDistanceSort READ IsDistanceSort NOTIFY IsDistanceSortChanged FINAL)
    Q_PROPERTY(QString LocationOverride READ LocationOverride WRITE setLocationOverride NOTIFY
                   LocationOverrideChanged FINAL)
    Q_PROPERTY(QString LocationOverrideLabel READ LocationOverrideLabel NOTIFY
                   LocationOverrideLabelChanged FINAL)
    Q_PROPERTY(Brenvik::Command* ApplyLocationOverrideCommand READ ApplyLocationOverrideCommand
                   CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ClearLocationOverrideCommand READ ClearLocationOverrideCommand
                   CONSTANT FINAL)
public:
    static constexpr int DistanceSortIndex = 2;

    ~DistanceListPageViewModel() override;

    // The sorts' labels, by index.
    QStringList SortOptions() const;
    int SortIndex() const { return sortIndex_; }
    void setSortIndex(int value);
    bool IsDistanceSort() const { return sortIndex_ == DistanceSortIndex; }
    // The key that the sort index sends; the page's own for any index beyond the four.
    QString SortKey() const;
    // What the user typed; the store keeps it trimmed once applied.
    const QString& LocationOverride() const { return locationOverride_; }
    void setLocationOverride(QString value);
    // Which place the distance sort measures from, as the store holds it.
    QString LocationOverrideLabel() const;

    Command* ApplyLocationOverrideCommand();
    Command* ClearLocationOverrideCommand();

    [[nodiscard]] QCoro::Task<> ApplyLocationOverrideAsync();
    [[nodiscard]] QCoro::Task<> ClearLocationOverrideAsync();

signals:
    void SortIndexChanged();
    void IsDistanceSortChanged();
    void LocationOverrideChanged();
    void LocationOverrideLabelChanged();

protected:
    // The page's own first sort: its label and the key it sends. The stored override is taken as
    // the typed place.
    DistanceListPageViewModel(std::shared_ptr<ApiClient> api, QStringView firstSortLabel,
                              QLatin1StringView firstSortKey, QObject* parent);

private:
    void OnSortIndexChanged(int) { ReloadIfReady(); }

    QStringView firstSortLabel_;
    QLatin1StringView firstSortKey_;
    int sortIndex_ = 0;
    QString locationOverride_;

    Command* applyLocationOverrideCommand_ = nullptr;
    Command* clearLocationOverrideCommand_ = nullptr;
};

} // namespace Brenvik
