#pragma once

// Pieces of pattern text shared by the location patterns.

#include "pattern/RegexUtilities.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace Brenvik::LocationPatternText {

// A class of exactly the given characters, each spelled as a code-unit escape.
inline QString ClassOf(QStringView characters) {
    QString out = QStringLiteral("[");
    for (const QChar c : characters)
        out += QStringLiteral("\\x{%1}").arg(c.unicode(), 0, 16);
    return out + u']';
}

// A non-capturing group of the words as literals, tried in the given order.
inline QString Alternation(const QStringList& words) {
    QStringList literals;
    literals.reserve(words.size());
    for (const QString& word : words)
        literals.append(RegexUtilities::Literal(word));
    return u"(?:" + literals.join(u'|') + u')';
}

inline QString Whitespace() {
    return u'[' + RegexUtilities::WhitespaceMembers.toString() + u']';
}

} // namespace Brenvik::LocationPatternText
