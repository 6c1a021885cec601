#pragma once

#include "records/FeedItem.h"
#include "records/FeedItemPage.h"
#include "records/Record.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// One row of the feed list over an item; every member is computed on read. A default row is "no
// row". Rows are the same row when they show the same item object; an edited item gets a new row.
class FeedItemRow final {
    Q_GADGET
    QML_VALUE_TYPE(feedItemRow)
    Q_PROPERTY(QString Name READ Name CONSTANT FINAL)
    Q_PROPERTY(QString ScoreText READ ScoreText CONSTANT FINAL)
    Q_PROPERTY(QColor ScoreBrush READ ScoreBrush CONSTANT FINAL)
    Q_PROPERTY(bool IsUpvoted READ IsUpvoted CONSTANT FINAL)
    Q_PROPERTY(bool IsDownvoted READ IsDownvoted CONSTANT FINAL)
    Q_PROPERTY(bool HasBody READ HasBody CONSTANT FINAL)
    Q_PROPERTY(QString MetaLine READ MetaLine CONSTANT FINAL)
    Q_PROPERTY(QString TagsText READ TagsText CONSTANT FINAL)
    Q_PROPERTY(QString StatsLine READ StatsLine CONSTANT FINAL)
    Q_PROPERTY(bool HasStats READ HasStats CONSTANT FINAL)
    Q_PROPERTY(QString PreviewText READ PreviewText CONSTANT FINAL)
public:
    static constexpr QStringView StatsPrefix = u"총 수량 ";
    static constexpr QStringView StatsCountSuffix = u"건";
    static constexpr QStringView StatsAmountInfix = u" · 예상 금액: ";
    // Stands for each line ending of the note in the one-line preview.
    static constexpr QStringView PreviewLineBreak = u" ";
    static_assert(StatsPrefix.size() == 5 && StatsCountSuffix.size() == 1 &&
                  StatsAmountInfix.size() == 10 && PreviewLineBreak.size() == 1);

    FeedItemRow() = default;
    explicit FeedItemRow(Ref<FeedItem> item)
        : record_(std::move(item)) {}

    const Ref<FeedItem>& Record() const { return record_; }
    bool IsNull() const { return !record_; }

    QString Name() const { return Item().Name; }
    QString ScoreText() const;
    QColor ScoreBrush() const;
    bool IsUpvoted() const { return Item().MyVote == 1; }
    bool IsDownvoted() const { return Item().MyVote == -1; }
    bool HasBody() const;
    QString MetaLine() const;
    QString TagsText() const;
    QString StatsLine() const;
    bool HasStats() const;
    QString PreviewText() const;

    friend bool operator==(const FeedItemRow& a, const FeedItemRow& b) {
        return a.record_.IsSameObject(b.record_);
    }

private:
    const FeedItem& Item() const;

    Ref<FeedItem> record_;
};

} // namespace Brenvik
