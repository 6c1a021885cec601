/*
 * Checks how DeviceIdentity gets the installation id: it keeps a usable id file, otherwise makes a
 * new id and tries to save it, and still gives an id when saving is impossible. Path and cached id
 * are process-wide, so a case first prepares the disk, then calls SetFilePath, which drops the
 * cached id, and only then asks for InstallationId.
 */
#include "services/DeviceIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Lets the optional travel as a test column. Without a value there is no file, which is a
// different case from a file with nothing in it.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// The kept ids in the table are 8 or 128 characters long, so none of them could pass for a fresh
// one.
bool IsFreshId(const QString& id) {
    static const QRegularExpression hex32(u"^[0-9a-f]{32}$"_s);
    return hex32.match(id).hasMatch();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class DeviceIdentityTest : public QObject {
    Q_OBJECT
private slots:
    void idFile_data();
    void idFile();
    void missingFolder_isMade();
    void folderThatCannotBeMade_givesUnsavedId();
    void folderAtTheIdPath_givesUnsavedId();
    void id_isCachedForTheProcess();
};

// The rows fix the accepted length at 8 to 128 characters, counted after white space at both ends
// is trimmed.
void DeviceIdentityTest::idFile_data() {
    QTest::addColumn<std::optional<QByteArray>>("content");
    QTest::addColumn<QString>("kept"); // null: a fresh id replaces the content

    QTest::newRow("no file") << std::optional<QByteArray>() << QString();
    QTest::newRow("7 characters") << std::optional<QByteArray>("abcdefg") << QString();
    QTest::newRow("8 characters") << std::optional<QByteArray>("abcdefgh") << u"abcdefgh"_s;
    QTest::newRow("padded") << std::optional<QByteArray>(" \tabcdefgh\r\n") << u"abcdefgh"_s;
    // Trimming does not reach a CR in the middle, so the id is refused although nine characters
    // would be long enough.
    QTest::newRow("CR inside") << std::optional<QByteArray>("abcd\refgh") << QString();
    QTest::newRow("128 characters")
        << std::optional<QByteArray>(QByteArray(128, 'x')) << QString(128, u'x');
    QTest::newRow("129 characters") << std::optional<QByteArray>(QByteArray(129, 'x')) << QString();
    // Eight characters in nine bytes, so the length is fine either way and the last letter is the
    // reason for refusal.
    QTest::newRow("non-ASCII") << std::optional<QByteArray>("abcdefg\xc3\xa9") << QString();
    QTest::newRow("empty") << std::optional<QByteArray>("") << QString();
}

void DeviceIdentityTest::idFile() {
    QFETCH(std::optional<QByteArray>, content);
    QFETCH(QString, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"id"_s);
    if (content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*content);
    }
    DeviceIdentity::SetFilePath(path);

    const QString id = DeviceIdentity::InstallationId();
    if (kept.isNull()) {
        QVERIFY2(IsFreshId(id), qPrintable(id));
        // The file must hold exactly the returned id, with no line end, or the next start would
        // not find the same content.
        QCOMPARE(ReadAll(path), id.toUtf8());
    } else {
        QCOMPARE(id, kept);
        QCOMPARE(ReadAll(path), *content); // a usable file is left as it is
    }
}

void DeviceIdentityTest::missingFolder_isMade() {
    QTemporaryDir dir;
    // Two folder levels are missing, so making just the last one would not be enough.
    const QString path = dir.filePath(u"a/b/id"_s);
    DeviceIdentity::SetFilePath(path);
    const QString id = DeviceIdentity::InstallationId();
    QVERIFY(IsFreshId(id));
    QCOMPARE(ReadAll(path), id.toUtf8());
}

void DeviceIdentityTest::folderThatCannotBeMade_givesUnsavedId() {
    QTemporaryDir dir;
    // A regular file stands where the folder should be, which stops the folder from being made
    // whatever rights the test runs with.
    QFile blocker(dir.filePath(u"blocker"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = dir.filePath(u"blocker/id"_s);
    DeviceIdentity::SetFilePath(path);

    const QString id = DeviceIdentity::InstallationId();
    QVERIFY(IsFreshId(id));
    QVERIFY(!QFile::exists(path));
    // The file in the way must be neither replaced nor written to.
    QCOMPARE(ReadAll(blocker.fileName()), QByteArray());
}

void DeviceIdentityTest::folderAtTheIdPath_givesUnsavedId() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"id"_s);
    // With a folder at the path itself, the id can be neither read nor written there.
    QVERIFY(QDir().mkpath(path));
    DeviceIdentity::SetFilePath(path);

    QVERIFY(IsFreshId(DeviceIdentity::InstallationId()));
    QVERIFY(QFileInfo(path).isDir());
}

void DeviceIdentityTest::id_isCachedForTheProcess() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"id"_s);
    DeviceIdentity::SetFilePath(path);
    const QString first = DeviceIdentity::InstallationId();
    // With the file gone, the same id can only come from memory.
    QVERIFY(QFile::remove(path));
    QCOMPARE(DeviceIdentity::InstallationId(), first);

    DeviceIdentity::SetFilePath(path); // a new path reads again and so makes a new id
    QVERIFY(DeviceIdentity::InstallationId() != first);
}

QTEST_GUILESS_MAIN(DeviceIdentityTest)
#include "DeviceIdentityTest.moc"
