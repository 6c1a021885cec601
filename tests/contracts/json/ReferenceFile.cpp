/*
 * Compares JSON output with a stored reference file and explains a mismatch. ReferenceMismatch
 * lays out the actual bytes, compares them with the whole file and, when they differ, saves them
 * and runs an external diff program on the two files. LaidOutJson makes one pass that tracks only
 * the nesting depth and whether it is inside a string, so it relies on compact, well-formed input.
 */
#include "contracts/json/ReferenceFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace Brenvik::Testing {

namespace {

void NewLine(QByteArray& out, int depth) {
    out += '\n';
    out += QByteArray(depth * 2, ' ');
}

QString UnifiedDiff(const QString& referencePath, const QString& failPath) {
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), referencePath, failPath});
    // Also false when the program cannot be started.
    if (!diff.waitForFinished())
        return QStringLiteral("(no diff program to show the difference)");
    return QString::fromUtf8(diff.readAllStandardOutput());
}

bool ClosesAt(const QByteArray& text, qsizetype i) {
    return i < text.size() && (text[i] == '}' || text[i] == ']');
}

} // namespace

QByteArray LaidOutJson(const QByteArray& compact) {
    QByteArray out;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        out += c;
        if (inString) {
            // The character behind a backslash is copied along with it, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < compact.size())
                out += compact[++i];
            if (c != '"')
                continue;
            inString = false;
        } else if (c == '"') {
            inString = true;
            continue;
        } else if (c == '{' || c == '[') {
            if (!ClosesAt(compact, i + 1)) {
                NewLine(out, ++depth);
                continue;
            }
            out += compact[++i]; // an empty object or array stays on its line
        } else if (c == ',') {
            NewLine(out, depth);
            continue;
        } else if (c == ':') {
            out += ' ';
            continue;
        }
        // Closing brackets reach this point too, so nested ends each get a line: {"a":[]} keeps []
        // together, then puts } on its own line at depth 0.
        if (ClosesAt(compact, i + 1)) // a value ended; its container closes on a line of its own
            NewLine(out, --depth);
    }
    return out + '\n';
}

QString ReferenceMismatch(const QByteArray& actual, const QString& referencePath,
                          const QString& name) {
    QFile reference(referencePath);
    if (!reference.open(QIODevice::ReadOnly))
        return u"missing reference file " + referencePath;
    const QByteArray laidOut = LaidOutJson(actual);
    if (reference.readAll() == laidOut)
        return {};
    const QString failPath = QDir::current().absoluteFilePath(name + u".fail");
    QFile fail(failPath);
    if (!fail.open(QIODevice::WriteOnly) || fail.write(laidOut) != laidOut.size())
        return u"differs from " + referencePath + u", and " + failPath + u" cannot be written";
    // Closing flushes the buffered text, which the diff process is about to read from disk.
    fail.close();
    return u"differs from " + referencePath + u" (actual output in " + failPath + u"):\n" +
           UnifiedDiff(referencePath, failPath);
}

} // namespace Brenvik::Testing
