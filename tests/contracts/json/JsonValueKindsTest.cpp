/*
 * Reads JSON text into C++ values through the default context, writes them back, and compares the
 * text, the errors and the type metadata with exact expectations. In the table-driven tests a row
 * names its value kind as text; RoundTripOf turns that name into a typed RoundTrip instance, so
 * one test body serves many C++ types. The remaining tests call the context directly where
 * comparing text alone is not enough: non-finite doubles, local time, null records, registration
 * indexes and use from several threads.
 */
#include "contracts/json/JsonValueKindsRows.h"

#include "json/ContractsJsonContext.h"
#include <QTest>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace Brenvik;
using namespace Qt::StringLiterals;

using TypeInfoAccessor = const JsonTypeInfo* (*)();
// QTest can only store this function pointer in a data column, and QFETCH read it back, once it is
// a known metatype. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TypeInfoAccessor)

namespace {

// The naming rule every wire name is derived by at compile time.
constexpr bool CamelCaseIs(std::string_view member, std::string_view expected) {
    return json_form::CamelCase(member).View() == expected;
}
static_assert(CamelCaseIs("RequestId", "requestId"));
static_assert(CamelCaseIs("ID", "id"));
// In a run of capitals, the last one before a lower-case letter begins the next word and stays:
// the V of "URLValue" is kept.
static_assert(CamelCaseIs("URLValue", "urlValue"));
static_assert(CamelCaseIs("MetaText1", "metaText1"));
// A digit ends the run just as a lower-case letter does, so B stays a capital here, while the D of
// "ID" has nothing behind it and is lowered.
static_assert(CamelCaseIs("AB1", "aB1"));
static_assert(CamelCaseIs("already", "already"));

const ContractsJsonContext& Json() {
    return ContractsJsonContext::Default();
}

// Reads `input` as T and writes the value again; an error comes back as "error: <message>".
template <class T> QByteArray RoundTrip(const QByteArray& input) {
    JsonResult<T> read = Json().Read<T>(input);
    // A failed read returns here, before Value() is asked for.
    if (!read.Ok())
        return "error: " + read.Error().toUtf8();
    JsonResult<QByteArray> written = Json().Write(read.Value());
    // No JSON text begins with "error: ", so a row that expects a value cannot be satisfied by an
    // error, nor the other way round.
    return written.Ok() ? written.Value() : "error: " + written.Error().toUtf8();
}

using RoundTripFunction = QByteArray (*)(const QByteArray&);

RoundTripFunction RoundTripOf(const QString& kind) {
    // Built once, on the first call. A new kind in the row tables needs an entry here under the
    // same name.
    static const QHash<QString, RoundTripFunction> functions{
        {QStringLiteral("bool"), &RoundTrip<bool>},
        {QStringLiteral("bytes"), &RoundTrip<ByteArray>},
        {QStringLiteral("double"), &RoundTrip<double>},
        {QStringLiteral("double?"), &RoundTrip<std::optional<double>>},
        {QStringLiteral("int"), &RoundTrip<int>},
        {QStringLiteral("int?"), &RoundTrip<std::optional<int>>},
        {QStringLiteral("long"), &RoundTrip<std::int64_t>},
        {QStringLiteral("long?"), &RoundTrip<std::optional<std::int64_t>>},
        {QStringLiteral("date"), &RoundTrip<DateTimeOffset>},
        {QStringLiteral("date?"), &RoundTrip<std::optional<DateTimeOffset>>},
        {QStringLiteral("text"), &RoundTrip<QString>},
        {QStringLiteral("kind"), &RoundTrip<FormFieldKind>},
        {QStringLiteral("category"), &RoundTrip<EntityCategory>},
        {QStringLiteral("textArray"), &RoundTrip<TextArray>},
        {QStringLiteral("textList"), &RoundTrip<TextList>},
        {QStringLiteral("pairs"), &RoundTrip<List<IdNamePair>>},
        {QStringLiteral("cellRows"), &RoundTrip<ListOfLists<TableCell>>},
        {QStringLiteral("intMap"), &RoundTrip<TextIntMap>},
        {QStringLiteral("textMap"), &RoundTrip<TextTextMap>},
    };
    // An unlisted kind gives a null function pointer, because value() falls back to a
    // default-constructed result.
    return functions.value(kind);
}

} // namespace

class JsonValueKindsTest : public QObject {
    Q_OBJECT

private slots:
    // Each value kind read from JSON and written again: the text written is the wire form.
    void roundTrip_data() { AddRoundTripRows(); }

    void roundTrip() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        const RoundTripFunction function = RoundTripOf(kind);
        // A misspelt kind in a row fails here instead of being called as a null pointer.
        QVERIFY(function);
        QCOMPARE(function(input), expected);
    }

    // Values a read refuses, with what the error says.
    void readFailures_data() { AddReadFailuresRows(); }

    void readFailures() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        const QByteArray result = RoundTripOf(kind)(input);
        // An expected text ending in ": " is only a prefix, for errors whose tail is not pinned. A
        // bare "error: " therefore accepts any refusal, while other texts must match in full.
        if (expected.endsWith(": "))
            QVERIFY2(result.startsWith(expected), result.constData());
        else
            QCOMPARE(result, expected);
    }

    void writeEscapesEveryUnsafeCodeUnit() {
        // The x between the two surrogates keeps them from forming a pair, so each of them is a
        // lone one.
        const QString text =
            QString(QChar(0x7F)) + QChar(0x2028) + u"\b\f\r" + QChar(0xD800) + u'x' + QChar(0xDC00);
        QCOMPARE(Json().Write(text).Value(), QByteArray(R"("\u007F\u2028\b\f\r\uFFFDx\uFFFD")"));
    }

    void nonFiniteDoublesAreRefused_data() {
        QTest::addColumn<double>("value");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    }

    void nonFiniteDoublesAreRefused() {
        QFETCH(double, value);
        const JsonResult<QByteArray> plain = Json().Write(value);
        QVERIFY(!plain.Ok());
        QCOMPARE(plain.Error(), QStringLiteral("cannot write a number that is not finite"));
        // The refusal must also reach the caller when the number is a member inside a record.
        QVERIFY(!Json().Write(EntityInfo{.Distance = value}).Ok());
    }

    void dateTimeWithoutOffsetIsLocalTime() {
        const JsonResult<DateTimeOffset> read =
            Json().Read<DateTimeOffset>(R"("2024-05-06T07:08:09")");
        QVERIFY(read.Ok());
        // The expected value is built in the machine's own time zone, so the test holds wherever
        // it runs.
        const QDateTime local(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::LocalTime);
        QCOMPARE(read.Value(), local);
        // QDateTime compares equal when the instants are equal, whatever the offsets, so the
        // offset needs a check of its own.
        QCOMPARE(read.Value().offsetFromUtc(), local.offsetFromUtc());
        const JsonResult<DateTimeOffset> dateOnly = Json().Read<DateTimeOffset>(R"("2024-05-06")");
        QVERIFY(dateOnly.Ok());
        // A date without a time is read as local midnight.
        QCOMPARE(dateOnly.Value(), QDateTime(QDate(2024, 5, 6), QTime(0, 0), Qt::LocalTime));
    }

    void dateTimeKeepsInstantAndOffset() {
        // The offset is negative and not a whole hour: -(32400 + 1800) = -34200 seconds, written
        // as -09:30. The single millisecond must come out padded, as .001.
        const QDateTime value(QDate(2026, 2, 28), QTime(23, 59, 59, 1), Qt::OffsetFromUTC,
                              -(9 * 3600 + 30 * 60));
        const QByteArray text = Json().Write(value).Value();
        QCOMPARE(text, QByteArray(R"("2026-02-28T23:59:59.001-09:30")"));
        const DateTimeOffset read = Json().Read<DateTimeOffset>(text).Value();
        QCOMPARE(read, value);
        QCOMPARE(read.offsetFromUtc(), value.offsetFromUtc());
    }

    void dateTimeOffsetInSecondsKeepsTheInstant() {
        // The offset of 08:27:52 has seconds, which the written form cannot hold. They are dropped
        // from the offset and taken off the clock time as well: 12:00:00 becomes 11:59:08 at
        // +08:27, and both are 03:32:08 UTC.
        const QDateTime value(QDate(1900, 1, 1), QTime(12, 0, 0), Qt::OffsetFromUTC,
                              8 * 3600 + 27 * 60 + 52);
        const QByteArray text = Json().Write(value).Value();
        QCOMPARE(text, QByteArray("\"1900-01-01T11:59:08+08:27\""));
        QCOMPARE(Json().Read<DateTimeOffset>(text).Value(), value);
    }

    void emptyCollectionsAndAbsentOnesDiffer() {
        // New() makes a collection that is present but empty; a default-constructed one is absent
        // and is written as null.
        QCOMPARE(Json().Write(TextList::New()).Value(), QByteArray("[]"));
        QCOMPARE(Json().Write(TextList()).Value(), QByteArray("null"));
        QCOMPARE(Json().Write(TextIntMap::New()).Value(), QByteArray("{}"));
        QCOMPARE(Json()
                     .Write(ListOfLists<TableCell>(QList<List<TableCell>>{List<TableCell>::New()}))
                     .Value(),
                 QByteArray("[[]]"));
        // Empty JSON text stands for a value that is present, so neither the byte array nor the
        // QString may come back as null.
        const ByteArray empty = Json().Read<ByteArray>(R"("")").Value();
        QVERIFY(empty);
        QVERIFY(empty->isEmpty());
        QVERIFY(!Json().Read<QString>(R"("")").Value().isNull());
    }

    void recordReadAsValueRefusesNull() {
        // A Ref can hold null, so reading null succeeds and gives an empty Ref. A record read by
        // value has no way to express that and must report an error.
        QVERIFY(Json().Read<Ref<IdNamePair>>("null").Ok());
        QVERIFY(!Json().Read<Ref<IdNamePair>>("null").Value());
        const JsonResult<IdNamePair> plain = Json().Read<IdNamePair>("null");
        QVERIFY(!plain.Ok());
        QCOMPARE(plain.Error(), QStringLiteral("expected an object, got null"));
        QCOMPARE(Json().Write(Ref<IdNamePair>()).Value(), QByteArray("null"));
    }

    void typesResolveInRegistrationOrder_data() {
        QTest::addColumn<TypeInfoAccessor>("accessor");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        // The parameter type turns each captureless lambda into a plain function pointer, which is
        // the type the column was declared with. The lookup itself runs later, when the test calls
        // the accessor.
        const auto row = [](const char* tag, TypeInfoAccessor accessor, int index, QString name) {
            QTest::newRow(tag) << accessor << index << name;
        };
        row(
            "first", [] { return &Json().TypeInfo<bool>(); }, 0, u"Boolean"_s);
        // The indexes are fixed numbers, so registering a type ahead of one of these moves it and
        // its row has to follow. A record looked up through Ref reports the record's plain name.
        row(
            "record", [] { return &Json().TypeInfo<Ref<FeedItemPage>>(); }, 12, u"FeedItemPage"_s);
        row(
            "enum", [] { return &Json().TypeInfo<FormFieldKind>(); }, 17, u"FormFieldKind"_s);
        row(
            "profile", [] { return &Json().TypeInfo<ConnectionProfile>(); }, 26,
            u"ConnectionProfile"_s);
        row(
            "second enum", [] { return &Json().TypeInfo<EntityCategory>(); }, 27,
            u"EntityCategory"_s);
        // The reported name is the registered one, not the C++ alias.
        row(
            "map", [] { return &Json().TypeInfo<TextIntMap>(); }, 40, u"StringInt32Dictionary"_s);
        row(
            "rows", [] { return &Json().TypeInfo<ListOfLists<TableCell>>(); }, 51,
            u"TableCellListList"_s);
        row(
            "optional", [] { return &Json().TypeInfo<std::optional<DateTimeOffset>>(); }, 54,
            u"NullableDateTimeOffset"_s);
        row(
            "last", [] { return &Json().TypeInfo<TextArray>(); }, 60, u"StringArray"_s);
    }

    void typesResolveInRegistrationOrder() {
        QFETCH(TypeInfoAccessor, accessor);
        QFETCH(int, index);
        QFETCH(QString, name);
        const JsonTypeInfo* info = accessor();
        QCOMPARE(info->Index, index);
        QCOMPARE(info->Name, name);
    }

    void runTimeResolution() {
        const JsonTypeInfo* page = Json().GetTypeInfo(typeid(Ref<GroupPage>));
        QVERIFY(page);
        // The addresses are compared: a record and a Ref to it must resolve to the same metadata
        // object, not to two equal ones.
        QCOMPARE(page, &Json().TypeInfo<GroupPage>());
        QCOMPARE(Json().GetTypeInfo(typeid(GroupPage)), page);
        // A type that is not registered gives nullptr, not an error.
        QCOMPARE(Json().GetTypeInfo(typeid(QList<int>)), nullptr);
        QCOMPARE(Json().GetTypeInfo(typeid(float)), nullptr);
    }

    void metadataIsBuiltOnceForAllThreads() {
        // Each thread writes only its own element and the vector is never resized, so no lock is
        // needed.
        std::vector<const JsonTypeInfo*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, i] {
                seen[i] = &ContractsJsonContext::Default().TypeInfo<ServerStatus>();
                QByteArray text = ContractsJsonContext::Default()
                                      .Write(ServerStatus{.DisplayName = QStringLiteral("s")})
                                      .Value();
                // A failed read clears the slot, which carries the failure to the main thread,
                // where the comparison below reports it.
                seen[i] = ContractsJsonContext::Default().Read<ServerStatus>(text).Ok() ? seen[i]
                                                                                        : nullptr;
            });
        // The slots may be read only after every thread has been joined.
        for (std::thread& thread : threads)
            thread.join();
        for (const JsonTypeInfo* info : seen)
            QCOMPARE(info, &Json().TypeInfo<ServerStatus>());
        QCOMPARE(&ContractsJsonContext::Default(), &Json());
    }

    void memberTableIsPartOfTheMetadata() {
        const JsonTypeInfo& field = Json().TypeInfo<FormField>();
        QCOMPARE(field.Kind, JsonTypeKind::Record);
        QCOMPARE(field.Members.size(), std::size_t(7));
        QCOMPARE(field.Members[0].JsonName, std::string_view("id"));
        QVERIFY(field.Members[0].Required && field.Members[1].Required &&
                !field.Members[2].Required);
        QCOMPARE(field.Members[6].JsonName, std::string_view("isBlank")); // computed, last
        // The encoded name already has its quotes and colon, ready to be put in front of the
        // value.
        QCOMPARE(field.Members[2].EncodedName, std::string_view("\"value\":"));
        // One pre-encoded entry per distinct name, shared by every record that writes it.
        QCOMPARE(Json().TypeInfo<TimelineEntry>().Members[3].EncodedName.data(),
                 field.Members[2].EncodedName.data());
        QCOMPARE(Json().TypeInfo<EnvelopeRequest>().Members[0].JsonName, std::string_view("m"));
        QCOMPARE(Json().Options().MaxDepth, 64);
    }
};

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(JsonValueKindsTest)
#include "JsonValueKindsTest.moc"
