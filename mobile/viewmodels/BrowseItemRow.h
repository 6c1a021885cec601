/*
 * A small value type that lets QML read a group record as the fields of one list card. It holds
 * just a reference to the record and derives the texts, colours and flags from it, so copying a
 * row does not copy the group.
 */
#pragma once

#include "records/GroupInfo.h"
#include "records/Record.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// One card of the browse list over a group; every member is computed on read. A default row is
// "no row". Rows are the same row when they show the same record object.
class BrowseItemRow final {
    // A gadget has no change signals and the row has no setters, so QML sees a different group
    // only when it is given another row value.
    Q_GADGET
    QML_VALUE_TYPE(browseItemRow)
    Q_PROPERTY(QString Title READ Title CONSTANT FINAL)
    Q_PROPERTY(QString GroupName READ GroupName CONSTANT FINAL)
    Q_PROPERTY(QColor BadgeBrush READ BadgeBrush CONSTANT FINAL)
    Q_PROPERTY(QString Subtitle READ Subtitle CONSTANT FINAL)
    Q_PROPERTY(bool HasSubtitle READ HasSubtitle CONSTANT FINAL)
    Q_PROPERTY(QString ProgressText READ ProgressText CONSTANT FINAL)
    Q_PROPERTY(bool HasProgress READ HasProgress CONSTANT FINAL)
    Q_PROPERTY(QColor LevelBrush READ LevelBrush CONSTANT FINAL)
    Q_PROPERTY(QString MetaLine READ MetaLine CONSTANT FINAL)
    Q_PROPERTY(QString CountText READ CountText CONSTANT FINAL)
    Q_PROPERTY(bool HasCount READ HasCount CONSTANT FINAL)
    Q_PROPERTY(QString Topics READ Topics CONSTANT FINAL)
    Q_PROPERTY(bool HasTags READ HasTags CONSTANT FINAL)
    Q_PROPERTY(bool IsFollowed READ IsFollowed CONSTANT FINAL)
public:
    static constexpr QStringView CountPrefix = u"규모 ";
    // Counted in UTF-16 units: two Hangul syllables and the trailing space that parts the prefix
    // from the size. A wrongly decoded literal would fail the build here.
    static_assert(CountPrefix.size() == 3);
    static constexpr qsizetype ShownTopics = 3;

    BrowseItemRow() = default;
    explicit BrowseItemRow(Ref<GroupInfo> group)
        : record_(std::move(group)) {}

    const Ref<GroupInfo>& Record() const { return record_; }
    bool IsNull() const { return !record_; }

    QString Title() const;
    QString GroupName() const;
    QColor BadgeBrush() const;
    QString Subtitle() const;
    bool HasSubtitle() const;
    QString ProgressText() const;
    // Derived from the text, so flag and text cannot disagree; each read builds the text again.
    bool HasProgress() const { return !ProgressText().isEmpty(); }
    QColor LevelBrush() const;
    QString MetaLine() const;
    QString CountText() const;
    bool HasCount() const { return !CountText().isEmpty(); }
    QString Topics() const;
    bool HasTags() const;
    bool IsFollowed() const;

    // Two separate records with equal fields make different rows.
    friend bool operator==(const BrowseItemRow& a, const BrowseItemRow& b) {
        return a.record_.IsSameObject(b.record_);
    }

private:
    const GroupInfo& Group() const;

    Ref<GroupInfo> record_;
};

} // namespace Brenvik
