/*
 * Reads date-times that lack an offset and writes them back, checking which offset the reader
 * chose for Europe/Berlin. The rows cover both seasons and the spring change of clocks.
 */
#include "json/ContractsJsonContext.h"
#include <QTest>

using namespace Brenvik;

// Runs with TZ=Europe/Berlin in its environment: a date-time without offset is local time, at
// the offset the zone has then.
class JsonLocalDateTimeTest : public QObject {
    Q_OBJECT

private slots:
    void localTimesTakeTheZoneOffset_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("winter") << QByteArray(R"("2024-01-15T12:00:00")")
                                << QByteArray(R"("2024-01-15T12:00:00+01:00")");
        QTest::newRow("summer") << QByteArray(R"("2024-07-01T12:00:00")")
                                << QByteArray(R"("2024-07-01T12:00:00+02:00")");
        // Clocks jump from 02:00 to 03:00 that night, so 02:30 never occurs. The reading is kept
        // and given +01:00, which is 01:30 UTC.
        QTest::newRow("skipped by the change to summer time, standard offset")
            << QByteArray(R"("2024-03-31T02:30:00")")
            << QByteArray(R"("2024-03-31T02:30:00+01:00")");
        // 03:00 at +02:00 is 01:00 UTC, the very instant of the change.
        QTest::newRow("just after the skipped hour")
            << QByteArray(R"("2024-03-31T03:00:00")")
            << QByteArray(R"("2024-03-31T03:00:00+02:00")");
    }
    void localTimesTakeTheZoneOffset() {
        // Fails with a plain cause when the zone is not set, instead of with puzzling offsets
        // below.
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        const ContractsJsonContext& json = ContractsJsonContext::Default();
        const JsonResult<DateTimeOffset> read = json.Read<DateTimeOffset>(input);
        QVERIFY2(read.Ok(), qPrintable(read.Error()));
        QCOMPARE(json.Write(read.Value()).Value(), written);
    }
};

QTEST_GUILESS_MAIN(JsonLocalDateTimeTest)
#include "JsonLocalDateTimeTest.moc"
