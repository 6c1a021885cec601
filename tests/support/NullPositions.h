#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Brenvik::Testing {

// A JSON reply with `null` put at one of its record positions.
struct NullPosition {
    QString Path; // "(body)", "items", "items[0]", "items[0].tags", ...
    QByteArray Body;
};

// The replies that a consumer of `json` must survive, one per position: the whole body; every
// member whose value is an object or an array; the first, a middle and the last element of every
// array. Positions inside an element are those of the elements chosen.
QList<NullPosition> NullPositions(const QByteArray& json);

} // namespace Brenvik::Testing
