#include "records/BrowseFacets.h"
#include "records/CachedUpdateManifest.h"
#include "records/CellPlacement.h"
#include "records/ConnectionProfile.h"
#include "records/EntityDetail.h"
#include "records/EntityPage.h"
#include "records/EntryDocument.h"
#include "records/EnvelopeRequest.h"
#include "records/EnvelopeResponse.h"
#include "records/FeedItemDetail.h"
#include "records/FeedItemPage.h"
#include "records/FormValuesRequest.h"
#include "records/GroupDetail.h"
#include "records/GroupPage.h"
#include "records/OperationResult.h"
#include "records/RedeemReply.h"
#include "records/RedeemRequest.h"
#include "records/ResolvedEndpoint.h"
#include "records/SealedRedeemReply.h"
#include "records/SealedRedeemRequest.h"
#include "records/ServerStatus.h"
#include "records/StringListRequest.h"
#include "records/TextValueRequest.h"
#include "records/TimelineEntry.h"
#include "records/TripleTextRecord.h"

#include <QTest>
#include <functional>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// A record of a row, kept until the test asks for its text form.
using TextForm = std::function<QString()>;
Q_DECLARE_METATYPE(TextForm)

namespace {

template <Record R> TextForm TextFormOf(R record) {
    return [record] { return ToString(record); };
}

} // namespace

class RecordTextFormTest : public QObject {
    Q_OBJECT

private slots:
    void textForm_data() {
        QTest::addColumn<TextForm>("record");
        QTest::addColumn<QString>("expected");

        const auto recorded =
            QDateTime(QDate(2026, 5, 1), QTime(9, 30), Qt::OffsetFromUTC, 9 * 3600);
        QTest::newRow("string list request") << TextFormOf(StringListRequest{TextList::New()})
                                             << u"StringListRequest { Topics = List<Text> }"_s;
        QTest::newRow("operation result, absent message")
            << TextFormOf(OperationResult{true}) << u"OperationResult { Ok = True, Message =  }"_s;
        QTest::newRow("form field shows IsBlank last")
            << TextFormOf(FormField{.Id = u"f"_s,
                                    .Label = u"L"_s,
                                    .Value = u" "_s,
                                    .Kind = FormFieldKind::Confirmed})
            << u"FormField { Id = f, Label = L, Value =  , Kind = Confirmed, Hint = , "
               u"FieldFlag = False, IsBlank = True }"_s;
        QTest::newRow("unnamed enum value as number")
            << TextFormOf(FormField{.Kind = FormFieldKind{7}})
            << u"FormField { Id = , Label = , Value = , Kind = 7, Hint = , FieldFlag = False, "
               u"IsBlank = True }"_s;
        QTest::newRow("document block lists rows by type only")
            << TextFormOf(DocumentBlock{
                   .Level = 2, .ColumnCount = 3, .Rows = ListOfLists<TableCell>::New()})
            << u"DocumentBlock { Type = p, Text = , Level = 2, IsBold = False, ColumnCount = 3, "
               u"Rows = List<List<TableCell>> }"_s;
        QTest::newRow("nested record as its own text form")
            << TextFormOf(CachedUpdateManifest{u"1.2"_s, UpdateManifest{true, false, u"1.0"_s}})
            << u"CachedUpdateManifest { Version = 1.2, Content = UpdateManifest { Required = True, "
               u"ReservedFlag = False, MinimumVersion = 1.0, LatestVersion = , Message = , "
               u"DownloadUrl = , StoreUrl = , ReservedNumber = , ReservedText1 = , "
               u"ReservedText2 = , ReservedText3 =  } }"_s;
        QTest::newRow("placement with its cell")
            << TextFormOf(CellPlacement{TableCell{.Text = u"x"_s}, 1, 2, 1, 3})
            << u"CellPlacement { Cell = TableCell { Text = x, Blocks = , ColumnSpan = 1, "
               u"RowSpan = 1, IsHeader = False }, Row = 1, Column = 2, RowSpan = 1, "
               u"ColumnSpan = 3 }"_s;
        QTest::newRow("envelope request")
            << TextFormOf(EnvelopeRequest{u"GET"_s, u"/a"_s, TextTextMap::New(),
                                          ByteArray(QByteArray("x")), 17, u"r"_s})
            << u"EnvelopeRequest { Method = GET, Path = /a, Headers = Map<Text, Text>, "
               u"Body = Byte[], SentAt = 17, RequestId = r }"_s;
        QTest::newRow("date-time keeps its offset")
            << TextFormOf(ResolvedEndpoint{u"https://h"_s, recorded})
            << u"ResolvedEndpoint { BaseAddress = https://h, Timestamp = 2026-05-01T09:30:00.000+09:00 }"_s;
    }

    void textForm() {
        QFETCH(TextForm, record);
        QFETCH(QString, expected);
        QCOMPARE(record(), expected);
    }
};

QTEST_GUILESS_MAIN(RecordTextFormTest)
#include "RecordTextFormTest.moc"
