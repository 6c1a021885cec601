#pragma once

#include "records/EntityInfo.h"
#include "records/Record.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// One search result, and one related entity of the item page, over an entity; every member is
// computed on read. A default row is "no row". Rows are the same row when they show the same
// record object.
class SearchResultItemViewModel final {
    Q_GADGET
    QML_VALUE_TYPE(searchResultItem)
    Q_PROPERTY(QString Title READ Title CONSTANT FINAL)
    Q_PROPERTY(QString CategoryLabel READ CategoryLabel CONSTANT FINAL)
    Q_PROPERTY(QColor CategoryBrush READ CategoryBrush CONSTANT FINAL)
    Q_PROPERTY(QString MetaLine READ MetaLine CONSTANT FINAL)
    Q_PROPERTY(QString TagLine READ TagLine CONSTANT FINAL)
    Q_PROPERTY(bool HasTagList READ HasTagList CONSTANT FINAL)
    Q_PROPERTY(bool HasForm READ HasForm CONSTANT FINAL)
    Q_PROPERTY(bool IsFollowed READ IsFollowed CONSTANT FINAL)
    Q_PROPERTY(bool IsMarked READ IsMarked CONSTANT FINAL)
public:
    static constexpr QStringView DistancePrefix = u"거리 ";
    static_assert(DistancePrefix.size() == 3);

    SearchResultItemViewModel() = default;
    explicit SearchResultItemViewModel(Ref<EntityInfo> entity)
        : record_(std::move(entity)) {}

    const Ref<EntityInfo>& Record() const { return record_; }
    bool IsNull() const { return !record_; }

    QString Title() const { return Entity().Title; }
    QString CategoryLabel() const;
    QColor CategoryBrush() const;
    QString MetaLine() const;
    QString TagLine() const;
    bool HasTagList() const;
    bool HasForm() const { return Entity().HasForm; }
    bool IsFollowed() const { return Entity().IsFollowed; }
    bool IsMarked() const { return Entity().IsMarked; }

    friend bool operator==(const SearchResultItemViewModel& a, const SearchResultItemViewModel& b) {
        return a.record_.IsSameObject(b.record_);
    }

private:
    const EntityInfo& Entity() const;

    Ref<EntityInfo> record_;
};

} // namespace Brenvik
