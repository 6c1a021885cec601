#pragma once

// Lines that announce a location with a label: an optional bullet or list number, a location
// label, then either a separator and the location on the same line, or nothing (the location
// follows on the next lines).

#include "pattern/Pattern.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace Brenvik {

struct LabeledLine {
    CaptureSpan Whole{};
    // The label is one of the label list (not a generic location word).
    bool Listed = false;
    // The text after the separator up to the end of the line, without the spaces and tabs around
    // it and without a final carriage return; takes no part when the label ends its line.
    CaptureSpan Value{};
};

namespace LabeledLocationLinePattern {

inline constexpr QStringView ListedGroup = u"listed";
inline constexpr QStringView WordGroup = u"word";
inline constexpr QStringView ValueGroup = u"value";

// Label words that vicinity removal shares: a place of work, and a city name that also
// means being stationed somewhere.
inline constexpr QStringView WorkLabelWord = u"근무";
QString CityLabelWord();

// The labelled lines of `text`, from left to right, each search starting where the previous
// line's match ended.
QList<LabeledLine> FindAll(QStringView text);

// The engine's part: everything up to the start of the value, whose group it leaves empty.
// A lazy value followed by trailing blanks costs quadratic time on a long run of blanks,
// so FindAll finds the value's end by looking back from the line's end instead; once the
// separator has matched, that value always exists, so the matches are the same.
const Pattern& Instance();

} // namespace LabeledLocationLinePattern

} // namespace Brenvik
