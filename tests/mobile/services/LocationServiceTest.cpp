/*
 * Checks the location text built from a provider's coordinates, its ten-minute cache, and the
 * user's override that takes the place of the device location. LocationService and
 * LocationOverrideStore keep process-wide state, so init gives each case a fresh provider, a clock
 * it controls and no override file. Cases move time by changing now_ and tell cached from new
 * answers by the text and the provider's call count.
 */
#include "services/LocationService.h"

#include "services/LocationOverrideStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace Brenvik;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<Brenvik::Coordinates>)

namespace {

// Stands in for the device. A case may change the fix or make it fail between calls.
class FakeProvider final : public ILocationProvider {
public:
    std::optional<Coordinates> fix = Coordinates{37.5665, 126.978};
    bool fails = false;
    int calls = 0;

    // The call is counted before the throw, so failed attempts show in `calls` too. As this is a
    // coroutine, the exception is kept in the task and comes out where the task is awaited.
    QCoro::Task<std::optional<Coordinates>> GetLocationAsync() override {
        ++calls;
        if (fails)
            throw std::runtime_error("no location service");
        co_return fix;
    }
};

QString LocationText() {
    return QCoro::waitFor(LocationService::GetLocationTextAsync());
}

// A file that cannot be read gives a marker text, so it cannot be mistaken for a file stored
// empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class LocationServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void text_data();
    void text();
    void cache_isUsedUnderTenMinutes_data();
    void cache_isUsedUnderTenMinutes();
    void failingProvider_leavesTheCache();
    void freshText_outlivesTheProvider();
    void noProvider_givesNone();

    void override_whiteSpaceStoresNone();
    void override_isReadAtFirstUse_data();
    void override_isReadAtFirstUse();
    void override_neverAsksTheDevice();

private:
    // Shared with LocationService, so a case can still read the call count after the service has
    // let go of its provider.
    std::shared_ptr<FakeProvider> provider_;
    // Not reset between cases; it must move on from the last one for init to make the old cache
    // stale.
    std::chrono::nanoseconds now_{};
    QTemporaryDir dir_;
};

void LocationServiceTest::init() {
    now_ += 24h; // whatever an earlier case cached is stale now
    LocationService::SetClock([this] { return now_; });
    provider_ = std::make_shared<FakeProvider>();
    LocationService::SetProvider(provider_);
    LocationOverrideStore::SetFilePath(dir_.filePath(LocationOverrideStore::FileName));
    // The folder is shared by the cases, so an override saved by the previous one has to go.
    QFile::remove(LocationOverrideStore::FilePath());
}

void LocationServiceTest::cleanup() {
    LocationService::SetProvider(nullptr);
    // Undoes the German default locale that text() sets, so that later cases do not depend on it.
    QLocale::setDefault(QLocale::c());
}

void LocationServiceTest::text_data() {
    QTest::addColumn<std::optional<Coordinates>>("fix");
    QTest::addColumn<QString>("text"); // null: none

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Fix = std::optional<Coordinates>;
    QTest::newRow("Seoul") << Fix(Coordinates{37.5665, 126.978}) << u"37.56650,126.97800"_s;
    // Five decimals, rounded: 33.123456 becomes 33.12346, and -122.999996 becomes -123.00000 with
    // its zeros kept.
    QTest::newRow("rounding") << Fix(Coordinates{33.123456, -122.999996})
                              << u"33.12346,-123.00000"_s;
    // -0.000001 rounds to zero at five decimals, and the minus sign must not survive.
    QTest::newRow("negative zero after rounding")
        << Fix(Coordinates{-0.000001, -0.0}) << u"0.00000,0.00000"_s;
    // The limits themselves are valid; 90.5 and -180.01 below are past them.
    QTest::newRow("range ends") << Fix(Coordinates{-90, 180}) << u"-90.00000,180.00000"_s;
    QTest::newRow("no fix") << Fix() << QString();
    QTest::newRow("NaN") << Fix(Coordinates{nan, 127}) << QString();
    QTest::newRow("infinite") << Fix(Coordinates{37, inf}) << QString();
    QTest::newRow("latitude out of range") << Fix(Coordinates{90.5, 127}) << QString();
    QTest::newRow("longitude out of range") << Fix(Coordinates{37, -180.01}) << QString();
}

void LocationServiceTest::text() {
    QFETCH(std::optional<Coordinates>, fix);
    QFETCH(QString, text);
    // Formatting by the default locale would give 37,56650, whose comma could not be told from the
    // one between the two numbers.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // a decimal comma
    provider_->fix = fix;

    const QString got = LocationText();
    QCOMPARE(got, text);
    // Needed besides the comparison above, because a null and an empty QString compare as equal.
    QCOMPARE(got.isNull(), text.isNull());
    provider_->fix = Coordinates{1, 2};
    const QString next = LocationText(); // a missing fix is not cached; a text is
    QCOMPARE(next, text.isNull() ? u"1.00000,2.00000"_s : text);
    // The negation counts as 0 or 1: with a text the second read came from the cache, 2 - 1 = 1
    // call; without one the provider was asked twice, 2 - 0 = 2.
    QCOMPARE(provider_->calls, 2 - !text.isNull());
}

void LocationServiceTest::cache_isUsedUnderTenMinutes_data() {
    QTest::addColumn<std::chrono::nanoseconds>("age");
    QTest::addColumn<int>("calls");

    QTest::newRow("0:00") << std::chrono::nanoseconds(0) << 1;
    QTest::newRow("9:59") << std::chrono::nanoseconds(9min + 59s) << 1;
    // One nanosecond under ten minutes is still fresh, while ten minutes exactly, in the next row,
    // is stale.
    QTest::newRow("9:59.999999999") << std::chrono::nanoseconds(10min) - 1ns << 1;
    QTest::newRow("10:00") << std::chrono::nanoseconds(10min) << 2;
    QTest::newRow("an hour") << std::chrono::nanoseconds(1h) << 2;
}

void LocationServiceTest::cache_isUsedUnderTenMinutes() {
    QFETCH(std::chrono::nanoseconds, age);
    QFETCH(int, calls);
    QCOMPARE(LocationText(), u"37.56650,126.97800"_s);
    // A different fix, so the text shows whether the answer came from the cache or from a new
    // call.
    provider_->fix = Coordinates{35.1796, 129.0756};

    now_ += age;
    QCOMPARE(LocationText(), calls == 1 ? u"37.56650,126.97800"_s : u"35.17960,129.07560"_s);
    QCOMPARE(provider_->calls, calls);
}

void LocationServiceTest::failingProvider_leavesTheCache() {
    QCOMPARE(LocationText(), u"37.56650,126.97800"_s);
    now_ += 10min;
    provider_->fails = true;
    // The provider's exception does not reach the caller, who gets a null text as with a missing
    // fix.
    QCOMPARE(LocationText(), QString());
    provider_->fails = false;
    provider_->fix = std::nullopt;
    QCOMPARE(LocationText(), QString());

    // The stale text was kept, not replaced: it is never handed out again.
    now_ -= 10min; // only a fake clock can go back; the kept text is fresh to it again
    QCOMPARE(LocationText(), u"37.56650,126.97800"_s);
    // The first read, the failure and the missing fix make three calls; the last read came from
    // the cache.
    QCOMPARE(provider_->calls, 3);
}

void LocationServiceTest::freshText_outlivesTheProvider() {
    QCOMPARE(LocationText(), u"37.56650,126.97800"_s);
    LocationService::SetProvider(nullptr);
    now_ += 5min;
    QCOMPARE(LocationText(), u"37.56650,126.97800"_s);
    // Five and five minutes make ten, so the text is stale and there is no provider left to renew
    // it.
    now_ += 5min;
    QCOMPARE(LocationText(), QString());
}

void LocationServiceTest::noProvider_givesNone() {
    LocationService::SetProvider(nullptr);
    QCOMPARE(LocationText(), QString());
    QCOMPARE(provider_->calls, 0);
}

void LocationServiceTest::override_whiteSpaceStoresNone() {
    // White space goes at both ends while the spaces inside the address stay, and the file gets
    // the trimmed text.
    LocationOverrideStore::Set(u"  서울 중구 세종대로 110 \n"_s);
    QCOMPARE(LocationOverrideStore::Value(), u"서울 중구 세종대로 110"_s);
    QCOMPARE(ReadAll(LocationOverrideStore::FilePath()), u"서울 중구 세종대로 110"_s.toUtf8());

    LocationOverrideStore::Set(u" \t "_s);
    QVERIFY(LocationOverrideStore::Value().isNull());
    // Clearing the override leaves an empty file in place instead of deleting it.
    QCOMPARE(ReadAll(LocationOverrideStore::FilePath()), QByteArray(""));

    LocationOverrideStore::SetFilePath(LocationOverrideStore::FilePath()); // the next start
    QVERIFY(LocationOverrideStore::Value().isNull());
}

void LocationServiceTest::override_isReadAtFirstUse_data() {
    QTest::addColumn<QByteArray>("content"); // "<folder>": a folder in the file's place
    QTest::addColumn<QString>("value");

    // A null array means no file is written, while the non-null QByteArray("") makes an empty one.
    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("text") << QByteArray(" 부산 해운대구\n") << u"부산 해운대구"_s;
    QTest::newRow("empty") << QByteArray("") << QString();
    QTest::newRow("white space") << QByteArray(" \r\n") << QString();
    QTest::newRow("a folder") << QByteArray("<folder>") << QString();
}

void LocationServiceTest::override_isReadAtFirstUse() {
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    const QString path = dir_.filePath(u"first-use"_s);
    // The path is the same for each row, and an earlier row may have left a file or a folder
    // there, so both kinds are removed.
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (content == "<folder>") {
        QVERIFY(QDir().mkpath(path));
    } else if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Comes after the file is in place, since setting the path makes the next Value() read from
    // disk.
    LocationOverrideStore::SetFilePath(path);

    QCOMPARE(LocationOverrideStore::Value(), value);
    QCOMPARE(LocationOverrideStore::Value().isNull(), value.isNull());
}

void LocationServiceTest::override_neverAsksTheDevice() {
    LocationOverrideStore::Set(u"대전"_s);
    const LocationOverrideStore::ResolvedLocation overridden =
        QCoro::waitFor(LocationOverrideStore::ResolveAsync());
    QVERIFY(overridden.DeviceLocation.isNull());
    QCOMPARE(overridden.Override, u"대전"_s);
    // With an override set, the provider is not called at all, not merely ignored.
    QCOMPARE(provider_->calls, 0);

    // A null text clears the override, so the same call now asks the device and fills the other
    // field.
    LocationOverrideStore::Set(QString());
    const LocationOverrideStore::ResolvedLocation device =
        QCoro::waitFor(LocationOverrideStore::ResolveAsync());
    QCOMPARE(device.DeviceLocation, u"37.56650,126.97800"_s);
    QVERIFY(device.Override.isNull());
    QCOMPARE(provider_->calls, 1);
}

QTEST_GUILESS_MAIN(LocationServiceTest)
#include "LocationServiceTest.moc"
