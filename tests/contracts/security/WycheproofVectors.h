#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTest>

namespace Brenvik::Testing {

inline QString WycheproofPath(const QString& fileName) {
    return QStringLiteral(BRENVIK_TESTDATA_DIR "/wycheproof/") + fileName;
}

// The test groups of one published vector file; empty when unreadable, which callers fail on,
// naming the file.
inline QJsonArray WycheproofGroups(const QString& fileName) {
    QFile file(WycheproofPath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(u"testGroups").toArray();
}

// Fails the calling test, naming the file, when a vector file is missing.
inline void RequireWycheproofFile(const QString& fileName) {
    const QString path = WycheproofPath(fileName);
    QVERIFY2(QFile::exists(path), qPrintable(u"missing test data file " + path));
}

inline QByteArray HexField(const QJsonObject& test, QStringView name) {
    return QByteArray::fromHex(test.value(name).toString().toLatin1());
}

} // namespace Brenvik::Testing
