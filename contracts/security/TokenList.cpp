/*
 * Splits text into trimmed terms and merges them into lists; AddTokens and JoinTokens both rely on
 * SplitTokens but treat duplicates differently, the first ignoring case and the second respecting
 * it.
 */
#include "security/TokenList.h"

namespace Brenvik {

QStringList TokenList::SplitTokens(const QString& text) {
    QStringList tokens;
    qsizetype start = 0;
    // Runs one step past the last character so that the end of the text closes the final token:
    // "a, b" yields "a" at i = 1 and "b" at i = 4.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !Separators.contains(text.at(i)))
            continue;
        const QStringView token = QStringView(text).sliced(start, i - start).trimmed();
        if (!token.isEmpty())
            tokens.append(token.toString());
        start = i + 1;
    }
    return tokens;
}

bool TokenList::AddTokens(QStringList& collection, const QString& text) {
    bool added = false;
    for (const QString& token : SplitTokens(text)) {
        if (collection.contains(token, Qt::CaseInsensitive))
            continue;
        collection.append(token);
        added = true;
    }
    return added;
}

QString TokenList::JoinTokens(const QStringList& sequence, const QString& text) {
    QStringList combined;
    // Elements of the sequence are deduplicated too, but not split or trimmed.
    for (const QStringList& part : {sequence, SplitTokens(text)})
        for (const QString& token : part)
            if (!combined.contains(token))
                combined.append(token);
    if (combined.isEmpty())
        return {};
    return combined.join(u' ');
}

} // namespace Brenvik
