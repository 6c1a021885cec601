#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace Brenvik {

// A text read as a list of search terms: split at any of a few separators, trimmed, never empty.
namespace TokenList {

// ',' and its full-width form, ';', and both line breaks; a space is not a separator, so a
// term may hold several words.
inline constexpr QStringView Separators = u",\uFF0C;\r\n";
static_assert(Separators.size() == 5);

QStringList SplitTokens(const QString& text);

// Appends each token not yet in `collection` (compared ignoring case); true when any was.
bool AddTokens(QStringList& collection, const QString& text);

// The elements followed by the tokens of `text`, each distinct text once, joined with a
// single space; a null text when nothing remains.
QString JoinTokens(const QStringList& sequence, const QString& text);

} // namespace TokenList

} // namespace Brenvik
