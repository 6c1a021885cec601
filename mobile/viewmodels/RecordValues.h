/*
 * Wraps a record reference in a small gadget whose getters QML can read without a null check. Each
 * getter goes through RecordOrEmpty, which picks the held record or a default-built one, and
 * returns its text by value. The properties are CONSTANT and have no signal of their own, so a
 * screen sees another record only when the view model announces the property that holds the whole
 * value.
 */
#pragma once

#include "records/EntityInfo.h"
#include "records/FeedItem.h"
#include "records/GroupInfo.h"
#include "records/Record.h"

#include <QString>
#include <QtQmlIntegration>

// Read-only QML value types over the contract records that screens read directly, with the
// members they bind. A view model exposes its record through one of these, e.g.
//     Q_PROPERTY(Brenvik::FeedItemValue Item READ ItemValue NOTIFY ItemChanged FINAL)
//     FeedItemValue ItemValue() const { return FeedItemValue(item_); }
// A value over no record reads as empty texts.
namespace Brenvik {

namespace detail {
template <class R> const R& RecordOrEmpty(const Ref<R>& record) {
    // One empty record per type, built on first use and kept until the program ends, so the
    // returned reference stays valid when there is no record; R must be default-constructible.
    static const R empty{};
    return record ? *record : empty;
}
} // namespace detail

class FeedItemValue final {
    Q_GADGET
    QML_VALUE_TYPE(feedItem)
    Q_PROPERTY(QString Name READ Name CONSTANT FINAL)
    Q_PROPERTY(QString Summary READ Summary CONSTANT FINAL)
public:
    FeedItemValue() = default;
    // Explicit, so a bare record reference does not turn into a QML value unnoticed.
    explicit FeedItemValue(Ref<FeedItem> record)
        : record_(std::move(record)) {}

    // For C++ callers, since it is not a Q_PROPERTY; unlike the texts it can be none and has to be
    // checked before use.
    const Ref<FeedItem>& Record() const { return record_; }
    QString Name() const { return detail::RecordOrEmpty(record_).Name; }
    QString Summary() const { return detail::RecordOrEmpty(record_).Summary; }

    // Left to the == of Ref, so this type adds no comparison of the single texts.
    friend bool operator==(const FeedItemValue& a, const FeedItemValue& b) {
        return a.record_ == b.record_;
    }

private:
    Ref<FeedItem> record_;
};

class GroupInfoValue final {
    Q_GADGET
    QML_VALUE_TYPE(groupInfo)
    Q_PROPERTY(QString GroupName READ GroupName CONSTANT FINAL)
    Q_PROPERTY(QString Title READ Title CONSTANT FINAL)
    Q_PROPERTY(QString Subtitle READ Subtitle CONSTANT FINAL)
public:
    // Holds no record, so all three texts read as empty.
    GroupInfoValue() = default;
    explicit GroupInfoValue(Ref<GroupInfo> record)
        : record_(std::move(record)) {}

    const Ref<GroupInfo>& Record() const { return record_; }
    QString GroupName() const { return detail::RecordOrEmpty(record_).GroupName; }
    QString Title() const { return detail::RecordOrEmpty(record_).Title; }
    QString Subtitle() const { return detail::RecordOrEmpty(record_).Subtitle; }

    friend bool operator==(const GroupInfoValue& a, const GroupInfoValue& b) {
        return a.record_ == b.record_;
    }

private:
    Ref<GroupInfo> record_;
};

class EntityInfoValue final {
    Q_GADGET
    QML_VALUE_TYPE(entityInfo)
    Q_PROPERTY(QString Title READ Title CONSTANT FINAL)
    Q_PROPERTY(QString Subtitle READ Subtitle CONSTANT FINAL)
    Q_PROPERTY(QString Address READ Address CONSTANT FINAL)
public:
    EntityInfoValue() = default;
    explicit EntityInfoValue(Ref<EntityInfo> record)
        : record_(std::move(record)) {}

    // Returns a reference to the member, valid only while this value exists; copy it to keep the
    // record longer.
    const Ref<EntityInfo>& Record() const { return record_; }
    QString Title() const { return detail::RecordOrEmpty(record_).Title; }
    QString Subtitle() const { return detail::RecordOrEmpty(record_).Subtitle; }
    QString Address() const { return detail::RecordOrEmpty(record_).Address; }

    friend bool operator==(const EntityInfoValue& a, const EntityInfoValue& b) {
        return a.record_ == b.record_;
    }

private:
    Ref<EntityInfo> record_;
};

} // namespace Brenvik
