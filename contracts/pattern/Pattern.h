#pragma once

// The compiled text patterns of the library run on PCRE2 (16-bit code units, JIT, no UTF mode):
// one UTF-16 code unit is one character, so every position and length is a QString index, and a
// lone surrogate is just another character.
//
// Defining a pattern (one small class per pattern, named after it):
//
//     class LeadingBulletPattern final {
//     public:
//         static const Pattern& Instance()
//         {
//             static const Pattern instance(BuildText());   // built and compiled at first use
//             return instance;
//         }
//     private:
//         static QString BuildText();
//     };
//
// - Spell classes out; never use \s, \d, \w, '.' or '$' (their meaning depends on engine
//   modes). RegexUtilities holds the shared pieces: white space, decimal digit, Hangul syllable,
//   end of text. Build literals from vocabulary tables with RegexUtilities::Literal.
// - Anchors: \A for "input start only" (never matches when a search starts past 0), \G for "where
//   this search started", RegexUtilities::EndOfText for the end of text.
// - Named groups are (?<name>...); callers read them by name through PatternMatch::Group.
// - The instance is immutable and shared by all threads; every call works on its own match data.
// - A search that runs past the configured time-out or hits an engine limit throws PatternError;
//   so does Instance() when the text does not compile (again at every use).
// - PatternOptions::Check lets a pattern run its own test at each (?C1) of its text, with a small
//   memo that lives for one search (see RoadAddressPattern for the one user).

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

namespace Brenvik {

class Pattern;

// Scratch that a PatternCheck may keep for the duration of one search.
struct SearchMemo {
    qsizetype From = -1;
    qsizetype To = -1;
};

// A test run by the engine at each (?C1) of a pattern text, at `position` of `subject`; returning
// false fails the current path (the engine backtracks as if an item had not matched).
using PatternCheck = bool (*)(QStringView subject, qsizetype position, SearchMemo& memo);

struct PatternOptions {
    bool IgnoreCase = false;
    PatternCheck Check = nullptr;
};

// One group of a match; Start is -1 when the group took no part.
struct CaptureSpan {
    qsizetype Start = -1;
    qsizetype Length = 0;

    bool Matched() const { return Start >= 0; }
    qsizetype End() const { return Start + Length; }
};

// One match. It refers to the searched text, which must outlive it.
class PatternMatch {
public:
    qsizetype Start() const { return groups_.front().Start; }
    qsizetype Length() const { return groups_.front().Length; }
    qsizetype End() const { return groups_.front().End(); }

    CaptureSpan Group(int number) const;
    // An unknown name gives a group that took no part.
    CaptureSpan Group(QStringView name) const;
    // The text of a group; a null view when the group took no part.
    QStringView Captured(int number = 0) const;
    QStringView Captured(QStringView name) const;

private:
    friend class Pattern;
    PatternMatch(const Pattern* pattern, QStringView subject, std::vector<CaptureSpan> groups);

    const Pattern* pattern_;
    QStringView subject_;
    std::vector<CaptureSpan> groups_;
};

class Pattern final {
public:
    // Compiles `text`; throws PatternError when it does not compile or when the time-out setting
    // is out of range.
    explicit Pattern(QString text, PatternOptions options = {});
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // The first match that starts at or after `from`; look-behinds see the text before `from`.
    [[nodiscard]] std::optional<PatternMatch> Match(QStringView text, qsizetype from = 0) const;
    bool IsMatch(QStringView text, qsizetype from = 0) const;
    // Successive matches from left to right, each search starting where the previous match
    // ended (one character further after an empty match).
    QList<PatternMatch> MatchAll(QStringView text) const;
    // `text` with every match (as MatchAll finds them) replaced by `replacement`, taken literally.
    QString ReplaceAll(QStringView text, QStringView replacement) const;

    const QString& Text() const { return text_; }
    // Group count including group 0.
    int CaptureCount() const { return captureCount_; }
    // The group number of `name`, or -1.
    int GroupNumber(QStringView name) const;
    // Group names by number; group 0 and unnamed groups are empty.
    const QStringList& GroupNames() const { return groupNames_; }
    // Whether the engine runs the JIT-compiled form (false only where the platform has no JIT).
    bool UsesJit() const { return usesJit_; }

    struct Compiled;

private:
    struct Scratch;
    class ScratchLease;
    bool Search(QStringView text, qsizetype from, Scratch& scratch,
                std::vector<CaptureSpan>* groups) const;
    [[nodiscard]] std::optional<PatternMatch> Match(QStringView text, qsizetype from,
                                                    Scratch& scratch) const;

    QString text_;
    PatternOptions options_;
    std::unique_ptr<Compiled> compiled_;
    int captureCount_ = 0;
    QStringList groupNames_;
    bool usesJit_ = false;
};

} // namespace Brenvik
