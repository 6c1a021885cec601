#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace Brenvik::Testing {

// The test groups of one published vector file of the shared test data; empty when unreadable.
inline QJsonArray WycheproofGroups(const QString& fileName) {
    QFile file(QStringLiteral(BRENVIK_TESTDATA_DIR "/wycheproof/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(u"testGroups").toArray();
}

inline QByteArray HexField(const QJsonObject& test, QStringView name) {
    return QByteArray::fromHex(test.value(name).toString().toLatin1());
}

} // namespace Brenvik::Testing
