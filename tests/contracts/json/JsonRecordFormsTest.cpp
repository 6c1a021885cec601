/*
 * Drives the JSON context with whole records, checking the exact text written, what a read accepts
 * or refuses, and what survives a trip through both. Slots with a table get their rows from the
 * matching _data slot, and the templates here are turned into plain function pointers so that a
 * row can pick a record type at run time. Reads report failure through JsonResult, and helpers
 * fold that into one string or byte array to compare. The page tests also depend on files on disk,
 * while the nesting tests build their own input, up to depths that would exhaust the stack if
 * followed by recursion.
 */
#include "contracts/json/JsonRecordFormsRows.h"
#include "contracts/json/ReferenceFile.h"

#include "json/ContractsJsonContext.h"
#include <QFile>
#include <QTest>
#include <cmath>

using namespace Brenvik;

namespace {

const ContractsJsonContext& Json() {
    return ContractsJsonContext::Default();
}

// Realistic replies of each page type, each with the text written for it beside it.
QString PagePath(const QString& fileName) {
    // BRENVIK_TESTDATA_DIR must expand to a string literal, because it is joined to the folder
    // name at compile time.
    return QStringLiteral(BRENVIK_TESTDATA_DIR "/json-pages/") + fileName;
}

// A file that cannot be opened gives the same empty array as an empty file, so pageFixtures checks
// for emptiness first and names the path in its failure.
QByteArray Fixture(const QString& name) {
    QFile file(PagePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads `text` as R into `written`, reads that and writes again; both writes must be the same
// bytes.
template <class R> QString RoundTripMismatch(const QByteArray& text, QByteArray& written) {
    const JsonResult<Ref<R>> first = Json().Read<Ref<R>>(text);
    // A read can succeed and still hold no record, so the reference is tested as well as the
    // result before it is written.
    if (!first.Ok() || !first.Value())
        return u"first read: " + first.Error();
    // The first written text goes out through the parameter, which lets the caller compare those
    // same bytes with a reference file afterwards.
    written = Json().Write(first.Value()).Value();
    const JsonResult<Ref<R>> second = Json().Read<Ref<R>>(written);
    if (!second.Ok())
        return u"second read: " + second.Error();
    const QByteArray rewritten = Json().Write(second.Value()).Value();
    if (written != rewritten)
        return QString::fromUtf8(written + "\n != \n" + rewritten);
    // An empty string means both writes agreed; callers test it with isEmpty().
    return {};
}

using RoundTripCheck = QString (*)(const QByteArray&, QByteArray&);

// Folds success and failure into one value, so a single expected column can state either outcome.
QByteArray TextOrError(const JsonResult<QByteArray>& written) {
    return written.Ok() ? written.Value() : "error: " + written.Error().toUtf8();
}

// Reads `input` as R and writes what was read; an error comes back as "error: <message>".
template <class R> QByteArray ReadAndWrite(const QByteArray& input) {
    const JsonResult<Ref<R>> read = Json().Read<Ref<R>>(input);
    if (!read.Ok())
        return "error: " + read.Error().toUtf8();
    // A refused write gets the same prefix as a refused read, so only the message after it tells
    // the two steps apart.
    return TextOrError(Json().Write(read.Value()));
}

using ReadAndWriteFunction = QByteArray (*)(const QByteArray&);

// The pack expands to one entry per type, keyed by the name in its type info. Table rows must
// spell that name exactly.
template <class... R> QHash<QString, ReadAndWriteFunction> ReadersByName() {
    return {{Json().TypeInfo<R>().Name, &ReadAndWrite<R>}...};
}

// The hash is built on the first call and kept. A name that is not in it yields a null function
// pointer, which the caller must check; a new record type has to join this list before a row can
// use it.
ReadAndWriteFunction ReaderOf(const QString& type) {
    static const QHash<QString, ReadAndWriteFunction> readers =
        ReadersByName<BrowseFacets, CachedUpdateManifest, ConnectionProfile, EntityDetail,
                      EntityForm, EntityPage, EntryDocument, EnvelopeRequest, EnvelopeResponse,
                      FeedItemDetail, FeedItemPage, FormValuesRequest, GroupDetail, GroupPage,
                      IdNamePair, OperationResult, RedeemReply, RedeemRequest, ResolvedEndpoint,
                      SealedRedeemReply, SealedRedeemRequest, ServerStatus, StringListRequest,
                      TableCell, TextValueRequest, TimelineEntry, TripleTextRecord,
                      UpdateManifest>();
    return readers.value(type);
}

// A cell whose blocks hold a table whose one cell nests again, `levels` times.
QByteArray NestedDocument(int levels) {
    // Each turn adds five open brackets around the text: cell, blocks, block, rows and row. The
    // document adds five more and the leaf one, so the depth is 5 * levels + 6.
    QByteArray text = R"({"text":"leaf"})";
    for (int i = 0; i < levels; ++i)
        text = R"({"blocks":[{"type":"table","rows":[[)" + text + "]]}]}";
    return R"({"blocks":[{"type":"table","rows":[[)" + text + "]]}]}";
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot named before the suffix, which then runs once per row.
class JsonRecordFormsTest : public QObject {
    Q_OBJECT

private slots:
    // A record built in code and the exact text written for it.
    void write_data() { AddRecordWriteRows(); }

    void write() {
        QFETCH(RecordToWrite, record);
        QFETCH(QByteArray, expected);
        QCOMPARE(TextOrError(record.Write()), expected);
    }

    // What a read accepts (shown as the text written back) and what it refuses.
    void read_data() { AddRecordReadRows(); }

    void read() {
        QFETCH(QString, type);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        const ReadAndWriteFunction readAndWrite = ReaderOf(type);
        // QVERIFY2 leaves the slot on failure, so a misspelt type name is reported instead of
        // being called as a null pointer.
        QVERIFY2(readAndWrite, qPrintable(u"no reader for " + type));
        QCOMPARE(readAndWrite(input), expected);
    }

    // Members missing from the text stay empty after a read. Code that uses a record from JSON
    // must therefore test its lists before following them, even where a record made in code would
    // always have one.
    void readHoldsJsonEmptyValuesNotInCodeDefaults() {
        const Ref<FeedItem> item = Json().Read<Ref<FeedItem>>(R"({"id":"1","name":"n"})").Value();
        QVERIFY(item);
        QVERIFY(!item->Tags); // made in code it would hold the shared empty array
        QVERIFY(item->Note.isNull());
        const Ref<EntityForm> form = Json().Read<Ref<EntityForm>>(R"({"formId":"f"})").Value();
        QVERIFY(form && !form->Fields && form->Content.isNull());
        // A missing date-time differs from its neighbours: it comes back as a definite default
        // value, not as something empty.
        QCOMPARE(form->Timestamp, DefaultDateTimeOffset());
        const Ref<TableCell> cell = Json().Read<Ref<TableCell>>("{}").Value();
        QVERIFY(cell);
        // A missing span reads as 0, so whoever lays out the table has to expect 0 and not only
        // positive spans.
        QCOMPARE(cell->ColumnSpan, 0);
        QCOMPARE(cell->RowSpan, 0);
        const Ref<DocumentBlock> block = Json().Read<Ref<DocumentBlock>>("{}").Value();
        QVERIFY(block && block->Type.isNull());
        const Ref<EntryDocument> document = Json().Read<Ref<EntryDocument>>("{}").Value();
        QVERIFY(document && !document->Blocks);
        const Ref<ServerStatus> status =
            Json().Read<Ref<ServerStatus>>(R"({"displayName":"s"})").Value();
        QVERIFY(status && !status->Counts && !status->TextItems && status->Version.isNull());
        const Ref<FeedItemPage> page = Json().Read<Ref<FeedItemPage>>("{}").Value();
        QVERIFY(page && !page->Categories);
        const Ref<GroupDetail> detail = Json().Read<Ref<GroupDetail>>("{}").Value();
        QVERIFY(detail && !detail->Entries);
    }

    // Empty and null bodies are kept apart. A request made without a body reads back with Body set
    // and holding no bytes, while an explicit null leaves Body unset.
    void absentBodyReadsBackEmpty() {
        const EnvelopeRequest request{QStringLiteral("GET"), QStringLiteral("/"), {}, {}, 1, {}};
        const Ref<EnvelopeRequest> read =
            Json().Read<Ref<EnvelopeRequest>>(Json().Write(request).Value()).Value();
        QVERIFY(read && read->Body);
        QVERIFY(read->Body->isEmpty());
        const Ref<EnvelopeResponse> nullBody =
            Json().Read<Ref<EnvelopeResponse>>(R"({"b":null})").Value();
        QVERIFY(nullBody && !nullBody->Body);
    }

    void recordsWithoutCollectionsReadBackEqual() {
        const ConnectionProfile profile{.BaseUrl = QStringLiteral("https://a.example"),
                                        .AccessToken = QStringLiteral("t"),
                                        .DisplayName = QStringLiteral("이름")};
        QCOMPARE(Json().Read<ConnectionProfile>(Json().Write(profile).Value()).Value(), profile);
        // The time has 600 milliseconds and an offset of -7200 seconds, that is -02:00, so a
        // fraction and a negative offset both pass through the text.
        const SealedRedeemReply reply{
            QStringLiteral("n"),
            {},
            QStringLiteral("e"),
            {},
            QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 600), Qt::OffsetFromUTC, -7200)};
        QCOMPARE(Json().Read<SealedRedeemReply>(Json().Write(reply).Value()).Value(), reply);
        const OperationResult result{true, QStringLiteral("")};
        const OperationResult readResult =
            Json().Read<OperationResult>(Json().Write(result).Value()).Value();
        QCOMPARE(readResult, result);
        // QString treats a null and an empty string as equal, so the comparison above cannot see
        // the difference and this check is needed.
        QVERIFY(!readResult.Message.isNull());
        // A date-time left out in code is the default that is written.
        QCOMPARE(Json().Read<TimelineEntry>(Json().Write(TimelineEntry{}).Value()).Value(),
                 TimelineEntry{});
        QCOMPARE(Json().Read<ResolvedEndpoint>(Json().Write(ResolvedEndpoint{}).Value()).Value(),
                 ResolvedEndpoint{});
    }

    // One text cut between the halves of a surrogate pair, even in a member nobody reads, costs
    // only that character; text that is not UTF-8 is still refused.
    void loneSurrogateEscapesReadAsReplacementCharacters() {
        const JsonResult<Ref<ConnectionProfile>> read = Json().Read<Ref<ConnectionProfile>>(
            R"({"accessToken":"t","displayName":"\ud83d \ud83d\ude00","unknown":{"x":["\udc00"]}})");
        QVERIFY2(read.Ok(), qPrintable(read.Error()));
        QCOMPARE(read.Value()->DisplayName, QStringLiteral("\uFFFD \U0001F600"));
        // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte. The lone escape
        // before it is tolerated on its own, so the refusal comes from the raw bytes.
        QVERIFY(!Json().Read<Ref<ConnectionProfile>>("{\"displayName\":\"\\ud83d\xC3\x28\"}").Ok());
        // \x is not an escape JSON knows, and a lone surrogate just before it must not hide that.
        QVERIFY(!Json().Read<Ref<ConnectionProfile>>(R"({"displayName":"\ud83d\x"})").Ok());
    }

    // The integer -0 keeps its sign where a double reads it, beside texts that spell "-0".
    void negativeZeroIntegersKeepTheirSign() {
        // Several strings contain -0 where it resembles a number, one of them behind an escaped
        // quote and a comma. Handling that searched for -0 without tracking where strings begin
        // and end would change Kind.
        const JsonResult<Ref<GroupInfo>> read = Json().Read<Ref<GroupInfo>>(
            "{\"id\":\"g-0\",\"kind\":\"x\\\", "
            "-0]\",\"groupName\":\"2024-03-0\",\"url\":\"u\",\"title\":\"t\","
            "\"distance\":-0,\"latitude\":0,\"longitude\": -0 ,\"extra\":[-0,\"-0\",-0.5]}");
        QVERIFY2(read.Ok(), qPrintable(read.Error()));
        const GroupInfo& group = *read.Value();
        QCOMPARE(group.Kind, QStringLiteral("x\", -0]"));
        // -0.0 == 0 is true for doubles, so only signbit can show that the sign was kept.
        QVERIFY(group.Distance && *group.Distance == 0 && std::signbit(*group.Distance));
        // A plain 0 between the two negative ones must stay positive.
        QVERIFY(group.Latitude && *group.Latitude == 0 && !std::signbit(*group.Latitude));
        QVERIFY(group.Longitude && *group.Longitude == 0 && std::signbit(*group.Longitude));
    }

    // A realistic reply of each page type: written as its reference file says, read back and
    // written again to the same bytes.
    void pageFixtures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<void*>("check");
        const auto add = [](const char* name, RoundTripCheck check) {
            // The function pointer travels as void* because a column needs a type the meta-type
            // system knows. pageFixtures must cast it back to exactly RoundTripCheck before
            // calling it.
            QTest::newRow(name) << QString::fromLatin1(name) << reinterpret_cast<void*>(check);
        };
        // The name selects both name.json and name.written.json, so it has to be paired with the
        // record type those files hold.
        add("feed-page", &RoundTripMismatch<FeedItemPage>);
        add("group-page", &RoundTripMismatch<GroupPage>);
        add("entity-page", &RoundTripMismatch<EntityPage>);
        add("group-detail", &RoundTripMismatch<GroupDetail>);
        add("entry-document", &RoundTripMismatch<EntryDocument>);
        add("entity-detail", &RoundTripMismatch<EntityDetail>);
        add("server-status", &RoundTripMismatch<ServerStatus>);
        add("profile", &RoundTripMismatch<ConnectionProfile>);
    }

    void pageFixtures() {
        QFETCH(QString, name);
        QFETCH(void*, check);
        const QByteArray text = Fixture(name + u".json");
        QVERIFY2(!text.isEmpty(),
                 qPrintable(u"missing test data file " + PagePath(name + u".json")));
        QByteArray written;
        // This call also fills written, so it has to come before the reference comparison.
        const QString mismatch = reinterpret_cast<RoundTripCheck>(check)(text, written);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Two writes can agree with each other and both be wrong; the stored text catches a change
        // that the round trip alone would miss.
        const QString reference =
            Testing::ReferenceMismatch(written, PagePath(name + u".written.json"), name);
        QVERIFY2(reference.isEmpty(), qPrintable(reference));
    }

    // Values are checked one by one on records that were read, some after a second trip, so a
    // failure names the member that was lost.
    void fixtureValuesSurviveTheRoundTrip() {
        const FeedItemPage page =
            Json().Read<FeedItemPage>(Fixture(QStringLiteral("feed-page.json"))).Value();
        const FeedItemPage again = Json().Read<FeedItemPage>(Json().Write(page).Value()).Value();
        QCOMPARE(again.Items->size(), 2);
        QCOMPARE(again.Items->at(0)->Name,
                 QStringLiteral("서울 성동구 성수동 팝업스토어 오픈 소식"));
        QCOMPARE(
            *again.Items->at(0)->Tags,
            (QStringList{QStringLiteral("팝업"), QStringLiteral("성수"), QStringLiteral("주말")}));
        QCOMPARE(again.Items->at(0)->Amount, std::optional<std::int64_t>(152500000));
        // The offset itself must survive: +09:00 is 9 * 3600 = 32400 seconds, where a conversion
        // to UTC would leave 0.
        QCOMPARE(again.Items->at(0)->AuxTime->offsetFromUtc(), 9 * 3600);
        QVERIFY(again.Items->at(1)->Note.isNull());
        QCOMPARE(*again.Categories, *page.Categories);

        const EntityDetail detail =
            Json().Read<EntityDetail>(Fixture(QStringLiteral("entity-detail.json"))).Value();
        QCOMPARE(detail.Form->Fields->size(), 3);
        QCOMPARE(detail.Form->Fields->at(2)->Kind, FormFieldKind(5));
        QVERIFY(detail.Form->Fields->at(1)->IsBlank());

        const EntryDocument document =
            Json().Read<EntryDocument>(Fixture(QStringLiteral("entry-document.json"))).Value();
        // Block 4 is a table. In its row 1, cell 1 has blocks of its own, and the second of those
        // is another table, so the expected text lies two tables deep.
        const List<TableCell>& nestedRow = document.Blocks->at(4)->Rows->at(1);
        QCOMPARE(nestedRow->at(1)->Blocks->at(1)->Rows->at(0)->at(0)->Text,
                 QStringLiteral("오르막"));
        // A null cell inside a row and a null row inside a table both keep their place as empty
        // references, so code walking a table must test each before following it.
        QVERIFY(!document.Blocks->at(4)->Rows->at(2)->at(0));
        QVERIFY(!document.Blocks->at(4)->Rows->at(3));
    }

    // Documents nest through table cells; the JSON depth limit of 64 bounds them, never the stack.
    void nestingWithinTheLimitReads() {
        // Eleven levels give 5 * 11 + 6 = 61 open brackets, just under the limit.
        const JsonResult<Ref<EntryDocument>> read =
            Json().Read<Ref<EntryDocument>>(NestedDocument(11));
        QVERIFY2(read.Ok(), qPrintable(read.Error()));
    }

    void nestingBeyondTheLimitIsRefused_data() {
        QTest::addColumn<QByteArray>("text");
        // Thirteen levels give 5 * 13 + 6 = 71, a little over the limit; the 5000 in the next row
        // give 25006.
        QTest::newRow("document in cells") << NestedDocument(13);
        QTest::newRow("deep document in cells") << NestedDocument(5000);
        // Every bracket is closed here, so depth is what the parser has to object to. The row
        // below is never closed at all.
        QTest::newRow("arrays") << QByteArray(100000, '[') + QByteArray(100000, ']');
        QTest::newRow("unclosed objects") << QByteArray(200000, '{');
    }

    void nestingBeyondTheLimitIsRefused() {
        QFETCH(QByteArray, text);
        const JsonResult<Ref<EntryDocument>> read = Json().Read<Ref<EntryDocument>>(text);
        QVERIFY(!read.Ok());
        // The prefix shows that parsing itself refused the text, not a later mismatch with the
        // record type.
        QVERIFY2(read.Error().startsWith(QStringLiteral("not valid JSON: ")),
                 qPrintable(read.Error()));
    }

    void deepDocumentBuiltInCodeIsRefusedOnWrite() {
        // The chain grows from the inside out: each turn puts the previous cell into a one-cell
        // table and that table into a new cell. No parser is involved, so the writer has to
        // enforce the depth limit itself.
        Ref<TableCell> cell(TableCell{.Text = QStringLiteral("leaf")});
        for (int i = 0; i < 100000; ++i) {
            const Ref<DocumentBlock> table(
                DocumentBlock{.Type = QStringLiteral("table"),
                              .Rows = ListOfLists<TableCell>(QList<List<TableCell>>{
                                  List<TableCell>(QList<Ref<TableCell>>{cell})})});
            cell = Ref<TableCell>(
                TableCell{.Blocks = List<DocumentBlock>(QList<Ref<DocumentBlock>>{table})});
        }
        const JsonResult<QByteArray> written = Json().Write(cell);
        QVERIFY(!written.Ok());
        QCOMPARE(written.Error(), QStringLiteral("nesting is deeper than JSON allows here"));
        // Taking the chain apart one level at a time keeps the destructors off a deep recursion.
        while (cell->Blocks) {
            // next takes its own hold on the inner cell before cell lets go of the outer one. The
            // loop ends at the leaf, which has no Blocks.
            const Ref<TableCell> next = cell->Blocks->at(0)->Rows->at(0)->at(0);
            cell = next;
        }
    }

    // Length is not depth: 300000 tags sit only two levels deep and must pass in both directions.
    void largeArraysRead() {
        QByteArray text = R"({"id":"1","name":"n","tags":[)";
        constexpr int count = 300000;
        for (int i = 0; i < count; ++i)
            text += i == 0 ? "\"t\"" : ",\"t\"";
        text += "]}";
        const JsonResult<Ref<FeedItem>> read = Json().Read<Ref<FeedItem>>(text);
        QVERIFY(read.Ok());
        QCOMPARE(read.Value()->Tags->size(), count);
        const JsonResult<Ref<FeedItem>> again =
            Json().Read<Ref<FeedItem>>(Json().Write(read.Value()).Value());
        QVERIFY(again.Ok());
        QCOMPARE(again.Value()->Tags->size(), count);
    }
};

// The guiless main starts a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(JsonRecordFormsTest)
#include "JsonRecordFormsTest.moc"
