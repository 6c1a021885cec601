#pragma once

#include <QByteArray>
#include <QString>

namespace Brenvik::Testing {

// Compact JSON laid out one value per line with two-space indents, strings untouched: the
// layout of the reference files, so that a mismatch shows as a readable diff. Only white space
// outside strings is added, so two texts agree laid out exactly when they agree as bytes.
QByteArray LaidOutJson(const QByteArray& compact);

// Empty when `actual` laid out equals the reference file at `referencePath`. Otherwise writes
// the laid-out `actual` to `<name>.fail` in the working folder (the test's build folder) and
// returns a message naming both files, followed by their unified diff.
QString ReferenceMismatch(const QByteArray& actual, const QString& referencePath,
                          const QString& name);

} // namespace Brenvik::Testing
