/*
 * Turns one JSON document into many, each with null at a different place. Collect walks the tree
 * and lists the paths, Replaced rebuilds the document along one path, and PathText names that path
 * for the reader. The empty path stands for the whole body.
 */
#include "support/NullPositions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>

namespace Brenvik::Testing {
namespace {

// One step into the document: a member name, or an element index when the name is null.
struct Step {
    QString Member;
    qsizetype Index = 0;
};

// JSON values are copies, so each level is changed in a copy and written back as the recursion
// returns. For items, 0 the array gets null at 0, then the object gets that array as "items".
QJsonValue Replaced(const QJsonValue& value, const QList<Step>& path, qsizetype at) {
    if (at == path.size())
        return QJsonValue(QJsonValue::Null);
    const Step& step = path[at];
    if (!step.Member.isNull()) {
        QJsonObject object = value.toObject();
        object[step.Member] = Replaced(object.value(step.Member), path, at + 1);
        return object;
    }
    QJsonArray array = value.toArray();
    array[step.Index] = Replaced(array.at(step.Index), path, at + 1);
    return array;
}

QString PathText(const QList<Step>& path) {
    if (path.isEmpty())
        return QStringLiteral("(body)");
    QString text;
    for (const Step& step : path) {
        // For items, 0, tags this gives "items[0].tags": no dot goes before an index or the first
        // member.
        if (step.Member.isNull())
            text += u'[' + QString::number(step.Index) + u']';
        else
            text += (text.isEmpty() ? QString() : QStringLiteral(".")) + step.Member;
    }
    return text;
}

// The path works as a stack: each step appended is removed after the recursion, so the caller gets
// it back unchanged.
void Collect(const QJsonValue& value, QList<Step>& path, QList<QList<Step>>& positions) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            // Members with plain values are skipped, while chosen array elements count whatever
            // their type.
            if (!member->isObject() && !member->isArray())
                continue;
            path.append(Step{member.key()});
            positions.append(path);
            Collect(*member, path, positions);
            path.removeLast();
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (array.isEmpty())
            return;
        // Five elements give 0, 2, 4; two give 0, 1, 1 and one gives 0, 0, 0. Equal indexes are
        // always neighbours, so unique removes them all.
        QList<qsizetype> chosen{0, array.size() / 2, array.size() - 1};
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
        for (const qsizetype index : chosen) {
            path.append(Step{QString(), index});
            positions.append(path);
            Collect(array.at(index), path, positions);
            path.removeLast();
        }
    }
}

} // namespace

QList<NullPosition> NullPositions(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Input that does not parse becomes an empty array here and yields only "(body)".
    const QJsonValue root =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    QList<QList<Step>> paths{{}};
    QList<Step> path;
    Collect(root, path, paths);
    QList<NullPosition> positions;
    for (const QList<Step>& position : paths) {
        const QJsonValue replaced = Replaced(root, position, 0);
        // The empty path leaves a bare null, which is neither object nor array, so this text
        // stands.
        QByteArray body = QByteArrayLiteral("null");
        if (replaced.isObject())
            body = QJsonDocument(replaced.toObject()).toJson(QJsonDocument::Compact);
        else if (replaced.isArray())
            body = QJsonDocument(replaced.toArray()).toJson(QJsonDocument::Compact);
        positions.append(NullPosition{PathText(position), std::move(body)});
    }
    return positions;
}

} // namespace Brenvik::Testing
