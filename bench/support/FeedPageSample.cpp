/*
 * Builds a repeatable page of Korean feed items and converts it to JSON with Qt's own JSON
 * classes. Item fields are derived from the item's index alone, so the same range of indexes gives
 * the same page in each run. A page is a run of consecutive items, and the conversion walks the
 * page and then its items. The default page and its bytes are function-local statics: asking for
 * the bytes first builds the page, and later calls return the same objects.
 */
#include "support/FeedPageSample.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Brenvik::FeedPageSample {
namespace {

QString Korean(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// The index must not be negative, since the remainders below pick array elements. Place and kind
// together repeat every 20 items; index 7 gives places[2] and kinds[3].
Ref<FeedItem> MakeItem(int i) {
    static const QString places[] = {Korean("서울 성동구 성수동"), Korean("부산 해운대구 우동"),
                                     Korean("대구 중구 동성로"), Korean("광주 동구 충장로"),
                                     Korean("제주 제주시 연동")};
    static const QString kinds[] = {Korean("행사"), Korean("축제"), Korean("전시"), Korean("공연")};
    const QString place = places[i % 5];
    const QString number = QString::number(i);
    // Optional fields come and go with the index: DetailText3 is null for multiples of 3,
    // ThirdCount is empty for multiples of 5, and Note is set only for multiples of 4. For index
    // 7, MyVote is 0, Score 59, Amount 152586415 and ThirdCount 2. The day is 1 + i % 28, which
    // stays a valid date in March. Designated initialisers must keep the order in which FeedItem
    // declares its members.
    return Ref<FeedItem>(FeedItem{
        .Id = u"feed-2026-03-" + number,
        .Name = place + Korean(" 봄맞이 주말 팝업스토어 ") + number + Korean("호점 오픈"),
        .MetaText1 = place,
        .Type = kinds[i % 4],
        .MetaText3 = QStringLiteral("2026.03.01"),
        .DetailText1 = place + Korean(" 연무장길 ") + number,
        .DetailText2 = Korean("오전 11시 ~ 오후 8시"),
        .DetailText3 = i % 3 ? Korean("무료 입장") : QString(),
        .Website = u"https://events.example.kr/popup/" + number,
        .DetailText4 = Korean("주차 불가, 대중교통 이용"),
        .MetaText4 = Korean("문화"),
        .Summary = Korean(
            "봄 시즌 한정 팝업스토어가 열립니다. 지역 작가들의 작품과 굿즈를 만나볼 수 있으며 "
            "현장 방문객에게는 선착순으로 기념품을 드립니다. 자세한 일정은 홈페이지를 "
            "참고해 주세요."),
        .Attributes = Korean("주최: 지역문화재단\n후원: 구청 문화체육과\n문의: 02-1234-5678"),
        .LinkUrl = u"https://events.example.kr/popup/2026/" + number,
        .ItemStatus = Korean("진행 중"),
        .Note = i % 4 == 0 ? Korean("친구와 토요일 오후에 방문하기") : QString(),
        .MyVote = i % 3 - 1,
        .Score = 10 + i * 7,
        .AuxNumber = i,
        .AuxTime = QDateTime(QDate(2026, 3, 1 + i % 28), QTime(9, 30, i % 60), Qt::OffsetFromUTC,
                             9 * 3600),
        .Tags =
            TextArray(QStringList{Korean("팝업"), Korean("주말"), kinds[i % 4], Korean("가족")}),
        .Count = 100 + i,
        .Amount = 152500000LL + i * 12345,
        .SecondCount = i % 7,
        .ThirdCount = i % 5 ? std::optional<int>(i % 5) : std::nullopt,
        .CountUnit = Korean("명"),
        .CountText = i % 2 ? Korean("사전 예약 마감") : QString(),
    });
}

// Passing multiples of ItemCount as first gives pages that do not overlap: 0 covers items 0 to 49,
// and 50 covers 50 to 99. The total of 1280 is fixed and does not depend on how many items are
// made.
FeedItemPage MakePage(int first) {
    QList<Ref<FeedItem>> items;
    items.reserve(ItemCount);
    for (int i = first; i < first + ItemCount; ++i)
        items.append(MakeItem(i));
    return FeedItemPage{
        List<FeedItem>(items), 1280,
        TextList(QStringList{Korean("행사"), Korean("축제"), Korean("전시"), Korean("공연")})};
}

namespace {

// A null string becomes JSON null, while an empty but non-null string stays "".
QJsonValue Text(const QString& text) {
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}
// The cast gives int and 64-bit members the same integer constructor of QJsonValue. It would cut
// off a fraction, so this suits integer members only.
template <class T> QJsonValue Optional(const std::optional<T>& value) {
    return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue();
}

// The keys are listed by hand, so a member added to FeedItem stays out of the JSON until it gets a
// line here. Tags must not be null.
QJsonObject ToQJson(const FeedItem& item) {
    QJsonArray tags;
    for (const QString& tag : *item.Tags)
        tags.append(tag);
    return QJsonObject{
        {QStringLiteral("id"), Text(item.Id)},
        {QStringLiteral("name"), Text(item.Name)},
        {QStringLiteral("metaText1"), Text(item.MetaText1)},
        {QStringLiteral("type"), Text(item.Type)},
        {QStringLiteral("metaText3"), Text(item.MetaText3)},
        {QStringLiteral("detailText1"), Text(item.DetailText1)},
        {QStringLiteral("detailText2"), Text(item.DetailText2)},
        {QStringLiteral("detailText3"), Text(item.DetailText3)},
        {QStringLiteral("website"), Text(item.Website)},
        {QStringLiteral("detailText4"), Text(item.DetailText4)},
        {QStringLiteral("metaText4"), Text(item.MetaText4)},
        {QStringLiteral("summary"), Text(item.Summary)},
        {QStringLiteral("attributes"), Text(item.Attributes)},
        {QStringLiteral("linkUrl"), Text(item.LinkUrl)},
        {QStringLiteral("itemStatus"), Text(item.ItemStatus)},
        {QStringLiteral("note"), Text(item.Note)},
        {QStringLiteral("myVote"), item.MyVote},
        {QStringLiteral("score"), item.Score},
        {QStringLiteral("auxNumber"), item.AuxNumber},
        {QStringLiteral("auxTime"),
         item.AuxTime ? QJsonValue(item.AuxTime->toString(Qt::ISODateWithMs)) : QJsonValue()},
        {QStringLiteral("tags"), tags},
        {QStringLiteral("count"), Optional(item.Count)},
        {QStringLiteral("amount"), Optional(item.Amount)},
        {QStringLiteral("secondCount"), Optional(item.SecondCount)},
        {QStringLiteral("thirdCount"), Optional(item.ThirdCount)},
        {QStringLiteral("countUnit"), Text(item.CountUnit)},
        {QStringLiteral("countText"), Text(item.CountText)}};
}

} // namespace

// Items, each item in it and Categories must be non-null, as MakePage leaves them.
QJsonObject ToQJson(const FeedItemPage& page) {
    QJsonArray items;
    for (const Ref<FeedItem>& item : *page.Items)
        items.append(ToQJson(*item));
    QJsonArray categories;
    for (const QString& category : *page.Categories)
        categories.append(category);
    return QJsonObject{{QStringLiteral("items"), items},
                       {QStringLiteral("total"), page.Total},
                       {QStringLiteral("categories"), categories}};
}

const FeedItemPage& Page() {
    static const FeedItemPage page = MakePage();
    return page;
}

const QByteArray& PageBytes() {
    // The first call pays for building the page and the JSON; later ones return the stored bytes.
    static const QByteArray bytes = QJsonDocument(ToQJson(Page())).toJson(QJsonDocument::Compact);
    return bytes;
}

} // namespace Brenvik::FeedPageSample
