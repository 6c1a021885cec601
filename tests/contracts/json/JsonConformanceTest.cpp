// The parse step of the JSON layer against a public parser conformance suite: every y_ file is
// accepted, every n_ file refused with an error, and every i_ file taken either way without
// crashing; the record reader behind it takes them all too.

#include "json/ContractsJsonContext.h"
#include "json/JsonParse.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Brenvik;

namespace {

QDir SuiteFolder() {
    return QDir(QStringLiteral(BRENVIK_TESTDATA_DIR "/JSONTestSuite/test_parsing"));
}

QStringList SuiteFiles() {
    return SuiteFolder().entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

} // namespace

class JsonConformanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(SuiteFiles().size() > 300,
                 qPrintable(u"conformance files missing in " + SuiteFolder().absolutePath()));
    }

    void suite_data() {
        QTest::addColumn<QString>("path");
        const QDir folder = SuiteFolder();
        for (const QString& name : SuiteFiles())
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }
    void suite() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const QString error = JsonParseError(text);
        // The record mapping behind the parse takes every file as well, failing only with a
        // reason.
        const auto read = ContractsJsonContext::Default().Read<Ref<EntryDocument>>(text);
        QVERIFY(read.Ok() || !read.Error().isEmpty());
        const QString name = QFileInfo(path).fileName();
        if (name.startsWith(u'y'))
            QVERIFY2(error.isEmpty(), qPrintable(u"refused: " + error));
        else if (name.startsWith(u'n'))
            QVERIFY2(!error.isEmpty(), "accepted");
    }
};

QTEST_GUILESS_MAIN(JsonConformanceTest)
#include "JsonConformanceTest.moc"
