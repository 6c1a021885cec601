// The parse step of the JSON layer against a public parser conformance suite: every y_ file is
// accepted, every n_ file refused with an error, and every i_ file taken either way without
// crashing;
// the record reader behind it takes them all too.

#include "json/ContractsJsonContext.h"
#include "json/JsonParse.h"
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Brenvik;

class JsonConformanceTest : public QObject {
    Q_OBJECT

private slots:
    void suite() {
        const QDir folder(QStringLiteral(BRENVIK_TESTDATA_DIR "/JSONTestSuite/test_parsing"));
        const QStringList files =
            folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        QVERIFY2(files.size() > 300, qPrintable(folder.path()));
        QStringList failures;
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            const QString error = JsonParseError(text);
            // The record mapping behind the parse takes every file as well.
            ContractsJsonContext::Default().Read<Ref<EntryDocument>>(text);
            if (name.startsWith(u'y') && !error.isEmpty())
                failures.append(name + u" refused: " + error);
            else if (name.startsWith(u'n') && error.isEmpty())
                failures.append(name + u" accepted");
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(JsonConformanceTest)
#include "JsonConformanceTest.moc"
