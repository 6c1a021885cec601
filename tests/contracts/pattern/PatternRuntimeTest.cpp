/*
 * Tests compiled patterns and the shared regex helpers with no match time-out in force: matching,
 * search positions, groups, replacement, callout checks, error reasons and use from several
 * threads. SpansOf reduces a search to start and length pairs, counted in UTF-16 code units, so
 * that a whole list of matches is compared at once. The environment must not set
 * REGEX_DEFAULT_MATCH_TIMEOUT, which the first test verifies; the setting's values are tested by
 * handing them straight to the parser.
 */
#include "pattern/Pattern.h"
#include "pattern/PatternError.h"
#include "pattern/RegexUtilities.h"

#include <QTest>
#include <thread>
#include <vector>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

using Spans = QList<QPair<qsizetype, qsizetype>>;

Spans SpansOf(const Pattern& pattern, QStringView text) {
    Spans spans;
    for (const PatternMatch& match : pattern.MatchAll(text))
        spans.append({match.Start(), match.Length()});
    return spans;
}

PatternError::Reason FailureOf(const Pattern& pattern, QStringView text) {
    try {
        pattern.IsMatch(text);
    } catch (const PatternError& error) {
        return error.Why();
    }
    // Reached when the search ends without an error. No caller expects this reason, so a missing
    // exception fails the comparison.
    return PatternError::Reason::EngineFailure;
}

// Accepts a position only when it is even: lets a test see that (?C1) runs the pattern's check.
bool EvenPositionsOnly(QStringView, qsizetype position, SearchMemo& memo) {
    memo.From = position;
    return position % 2 == 0;
}

} // namespace

class PatternRuntimeTest : public QObject {
    Q_OBJECT

private slots:
    void defaultSettingHasNoTimeout() {
        QVERIFY(!qEnvironmentVariableIsSet("REGEX_DEFAULT_MATCH_TIMEOUT"));
        QVERIFY(!RegexUtilities::HasTimeout());
        QVERIFY(RegexUtilities::TimeoutSettingValid());
        // Heavy but finite backtracking finishes without a time-out error.
        const Pattern pattern(u"\\A(?:[a]|a){1,16}b"_s);
        // Either alternative matches each of the 16 letters, which gives 2^16 ways through the
        // full length, and \A limits the search to one starting point.
        QVERIFY(!pattern.IsMatch(QString(16, u'a')));
    }

    void timeoutSettingValues_data() {
        QTest::addColumn<QString>("value");
        // False is for a number or time span outside the accepted range. Text that is not a
        // time-out at all counts as valid and simply sets none.
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("milliseconds"); // -1: no time-out
        QTest::newRow("time span") << u"00:00:02"_s << true << qint64(2000);
        QTest::newRow("time span with fraction") << u"00:01:00.25"_s << true << qint64(60'250);
        // Seven digits count in steps of 100 ns: 10,000 of them make 1 ms.
        QTest::newRow("seven fraction digits") << u"00:00:00.0010000"_s << true << qint64(1);
        // One step of 100 ns is raised to 1 ms, so that a tiny time-out does not turn into the
        // refused zero.
        QTest::newRow("below 1 ms counts as 1 ms") << u"00:00:00.0000001"_s << true << qint64(1);
        QTest::newRow("hours") << u"23:59:59"_s << true << qint64(86'399'000);
        QTest::newRow("padded") << u" 00:00:01 "_s << true << qint64(1000);
        QTest::newRow("whole milliseconds") << u"1500"_s << true << qint64(1500);
        QTest::newRow("infinite in milliseconds") << u"-1"_s << true << qint64(-1);
        QTest::newRow("infinite as a time span") << u"-00:00:00.001"_s << true << qint64(-1);
        // The limit is 2^31 - 2; one more is refused below.
        QTest::newRow("largest") << u"2147483646"_s << true << qint64(2'147'483'646);
        QTest::newRow("zero") << u"0"_s << false << qint64(-1);
        QTest::newRow("zero span") << u"00:00:00"_s << false << qint64(-1);
        QTest::newRow("other negative") << u"-2"_s << false << qint64(-1);
        QTest::newRow("other negative span") << u"-00:00:01"_s << false << qint64(-1);
        QTest::newRow("beyond the largest") << u"2147483647"_s << false << qint64(-1);
        QTest::newRow("far beyond") << u"9223372036854775807"_s << false << qint64(-1);
        QTest::newRow("not a time-out") << u"soon"_s << true << qint64(-1);
        QTest::newRow("eight fraction digits") << u"00:00:01.00000000"_s << true << qint64(-1);
        QTest::newRow("minutes out of range") << u"00:60:00"_s << true << qint64(-1);
        QTest::newRow("no seconds") << u"00:01"_s << true << qint64(-1);
        QTest::newRow("empty") << u""_s << true << qint64(-1);
    }
    void timeoutSettingValues() {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QFETCH(qint64, milliseconds);
        const RegexUtilities::TimeoutSettingValue read = RegexUtilities::ParseTimeoutSetting(value);
        QCOMPARE(read.Valid, valid);
        // An absent time-out is mapped to -1 to match the column.
        QCOMPARE(read.Timeout ? read.Timeout->count() : -1, milliseconds);
    }

    void compilesWithJit() {
        const Pattern pattern(u"[a-z]+"_s);
        QVERIFY(pattern.UsesJit());
        // The count includes group 0, the whole match, so a pattern without groups has one.
        QCOMPARE(pattern.CaptureCount(), 1);
    }

    void matchAll_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Spans>("spans");

        QTest::newRow("successive") << u"[0-9]+"_s << u"a12b345"_s << Spans{{1, 2}, {4, 3}};
        // After "1" comes an empty match in front of the letter, then another at the end of the
        // text. Each empty match moves the search on by one, or it would never end.
        QTest::newRow("empty matches step one further")
            << u"[0-9]*"_s << u"1a"_s << Spans{{0, 1}, {1, 0}, {2, 0}};
        // The first alternative that fits wins, even though the second would match more.
        QTest::newRow("ordered alternation, leftmost first")
            << u"ab|abc"_s << u"xabc"_s << Spans{{1, 2}};
        QTest::newRow("input start anchor only at 0") << u"\\Aa"_s << u"aaa"_s << Spans{{0, 1}};
        // \G matches only where the current search starts, so each match must touch the one before
        // it, and the b ends the chain.
        QTest::newRow("scan start anchor chains matches")
            << u"\\Ga"_s << u"aab"_s << Spans{{0, 1}, {1, 1}};
        // The look-ahead accepts one line feed before the end but does not consume it, so the
        // length stays 2.
        QTest::newRow("end of text before a final line feed")
            << u"[a-z]+(?=\\n?\\z)"_s << u"ab cd\n"_s << Spans{{3, 2}};
        QTest::newRow("line feed with text behind is no end of text")
            << u"[a-z]+(?=\\n?\\z)"_s << u"ab\ncd e"_s << Spans{{6, 1}};
        // The emoji takes code units 0 and 1, so the syllables start at 2.
        QTest::newRow("surrogate pair counts two code units")
            << u"[\\x{AC00}-\\x{D7A3}]+"_s << u"\U0001F600가나"_s << Spans{{2, 2}};
        QTest::newRow("lone surrogates are plain characters")
            << u"[\\x{D800}-\\x{DFFF}]"_s << (u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00))
            << Spans{{1, 1}, {3, 1}};
        // Seven letters give two matches of three; the single one left is below the minimum of
        // two.
        QTest::newRow("bounded repetition") << u"a{2,3}"_s << u"aaaaaaa"_s << Spans{{0, 3}, {3, 3}};
    }

    void matchAll() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(Spans, spans);
        QCOMPARE(SpansOf(Pattern(pattern), text), spans);
    }

    void matchFromPosition() {
        const Pattern anchored(u"\\Aab"_s);
        QVERIFY(anchored.Match(u"abab", 0));
        // \A is tied to the start of the text, not to the position where the search begins.
        QVERIFY(!anchored.Match(u"abab", 2));

        const Pattern guarded(u"(?<![0-9])ab"_s);
        // The look-behind sees the character before the search start.
        QCOMPARE(guarded.Match(u"1abab", 1)->Start(), 3);
        // A start beyond the end or below zero gives no match instead of an error.
        QVERIFY(!guarded.Match(u"ab", 3));
        QVERIFY(!guarded.Match(u"ab", -1));
    }

    void namedGroups() {
        const Pattern pattern(u"(?<key>[a-z]+)=(?<value>[0-9]+)?"_s);
        QCOMPARE(pattern.CaptureCount(), 3);
        QCOMPARE(pattern.GroupNumber(u"value"), 2);
        QCOMPARE(pattern.GroupNumber(u"none"), -1);
        // The list is indexed by group number, and the whole match at 0 has no name.
        QCOMPARE(pattern.GroupNames(), QStringList({QString(), u"key"_s, u"value"_s}));

        const auto full = pattern.Match(u"x ab=12");
        QVERIFY(full);
        QCOMPARE(full->Captured(u"key"), u"ab");
        QCOMPARE(full->Group(u"value").Start, 5);
        QCOMPARE(full->Captured(), u"ab=12");

        const auto partial = pattern.Match(u"ab=");
        // The optional group took no part in this match. Its text is null, which sets it apart
        // from a group that matched nothing, and an unknown name is treated as unmatched too.
        QVERIFY(!partial->Group(u"value").Matched());
        QVERIFY(partial->Captured(u"value").isNull());
        QVERIFY(!partial->Group(u"none").Matched());
    }

    void replaceAll() {
        const Pattern spaces(u"[ ]+"_s);
        QCOMPARE(spaces.ReplaceAll(u"  a  b ", u"_"), u"_a_b_"_s);
        QCOMPARE(spaces.ReplaceAll(u"ab", u"_"), u"ab"_s);
        // x* finds an empty match at 0, 1 and 2, so the replacement goes in before each letter and
        // at the end.
        QCOMPARE(Pattern(u"x*"_s).ReplaceAll(u"ab", u"-"), u"-a-b-"_s);
    }

    void ignoreCase() {
        const Pattern pattern(u"road"_s, {.IgnoreCase = true});
        QVERIFY(pattern.IsMatch(u"ROAD"));
        QVERIFY(!Pattern(u"road"_s).IsMatch(u"ROAD"));
    }

    void sharedClassesMatchQtCharacterTests() {
        const Pattern space(u"[%1]"_s.arg(RegexUtilities::WhitespaceMembers));
        const Pattern digit(RegexUtilities::DecimalDigit.toString());
        const Pattern hangul(RegexUtilities::HangulSyllable.toString());
        int spaces = 0;
        // The counter is wider than 16 bits; a 16-bit one would wrap after 0xFFFF and the loop
        // would never end.
        for (char32_t code = 0; code <= 0xFFFF; ++code) {
            const QChar c(code);
            const QStringView one(&c, 1);
            spaces += space.IsMatch(one);
            QVERIFY2(space.IsMatch(one) == c.isSpace(), qPrintable(QString::number(code, 16)));
            QVERIFY2(digit.IsMatch(one) == c.isDigit(), qPrintable(QString::number(code, 16)));
            QCOMPARE(hangul.IsMatch(one), code >= 0xAC00 && code <= 0xD7A3);
        }
        // The loop only shows that the pattern and Qt agree. The fixed count also catches both of
        // them changing together.
        QCOMPARE(spaces, 25);
    }

    void literalEscapesMetacharacters() {
        const QString text = u"a.b$(c)[d]|e*+?{1}^\\ -#"_s;
        const Pattern pattern(RegexUtilities::Literal(text));
        QCOMPARE(SpansOf(pattern, u"xa.b$(c)[d]|e*+?{1}^\\ -#ab"_s), Spans({{1, text.size()}}));
        // Only the first dot is replaced by X, so this would match if the dot were left unescaped.
        QVERIFY(!pattern.IsMatch(u"aXb$(c)[d]|e*+?{1}^\\ -#"));
    }

    void checkRunsAtCalloutPoints() {
        const Pattern pattern(u"[a-z](?C1)[a-z]"_s, {.Check = EvenPositionsOnly});
        // (?C1) sits behind the first letter, so the check sees start + 1.
        QCOMPARE(SpansOf(pattern, u"abcdef"_s), Spans({{1, 2}, {3, 2}}));
    }

    void errors() {
        try {
            Pattern broken(u"(unclosed"_s);
            // Reached only if the constructor returns normally.
            QFAIL("a pattern text that does not compile must throw");
        } catch (const PatternError& error) {
            QCOMPARE(error.Why(), PatternError::Reason::InvalidPattern);
        }
        // Each of the 40 letters can match in two ways and the c then blocks every path, so the
        // search would need about 2^40 steps. The match limit ends it first.
        const Pattern exponential(u"\\A(?:[a]|a)*b"_s);
        QCOMPARE(FailureOf(exponential, QString(QString(40, u'a') + u"cb"_s)),
                 PatternError::Reason::MatchLimit);
        // Each round through the capturing group leaves state to backtrack to, and four million
        // rounds use up the JIT stack before the match limit is reached.
        const Pattern deep(u"\\A(?:(a)|b)*c"_s);
        QCOMPARE(FailureOf(deep, QString(4'000'000, u'a')), PatternError::Reason::JitStackLimit);
    }

    void concurrentUse() {
        // One pattern object serves all the threads at once, without a lock.
        const Pattern pattern(u"(?<n>[0-9]+)"_s);
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += QString::number(i) + u' ';
        QList<int> counts(8, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back(
                std::thread([&, t] { counts[t] = pattern.MatchAll(text).size(); }));
        for (auto& thread : threads)
            thread.join();
        // The text holds the numbers 0 to 1999, each followed by a space, so every thread must
        // find 2000 matches.
        QCOMPARE(counts, QList<int>(8, 2000));
    }
};

QTEST_GUILESS_MAIN(PatternRuntimeTest)
#include "PatternRuntimeTest.moc"
