// libFuzzer target for every text pattern: all matches and their groups lie inside the text and
// come in order, a search from an offset finds the first match at or after it, and on short
// texts the forms guarded to stay linear find exactly what their plain backtracking forms find.

#include "contracts/text/PlainPatternForms.h"
#include "fuzz/FuzzInput.h"
#include "pattern/PatternError.h"
#include "security/AlnumTokenPattern.h"
#include "text/LabeledLocationLinePattern.h"
#include "text/LocationFilterPatterns.h"
#include "text/PlaceNamePattern.h"
#include "text/RoadAddressPattern.h"

#include <array>

using namespace Brenvik;
using namespace Brenvik::Fuzz;

namespace {

constexpr char16_t LoneHigh[] = {0xD83D};
constexpr char16_t LoneLow[] = {0xDE00};

constexpr std::array<QStringView, 44> Pieces{u"서울",
                                             u"종로구",
                                             u"세종대로",
                                             u"테헤란로",
                                             u"7길",
                                             u"번길",
                                             u"가",
                                             u"로",
                                             u"동",
                                             u"1",
                                             u"152",
                                             u"-",
                                             u"지하",
                                             u"층",
                                             u"호",
                                             u"(",
                                             u")",
                                             u",",
                                             u";",
                                             u"/",
                                             u" ",
                                             u"\t",
                                             u"\n",
                                             u"\u3000",
                                             u"•",
                                             u"·",
                                             u"주소",
                                             u"위치",
                                             u":",
                                             u"근처",
                                             u"외",
                                             u"지역",
                                             u"변경",
                                             u"상세",
                                             u"재택",
                                             u"전국",
                                             u"A",
                                             u"z",
                                             u"0",
                                             u">",
                                             u"(06234)",
                                             u"１",
                                             QStringView(LoneHigh, 1),
                                             QStringView(LoneLow, 1)};

const std::array<const Pattern*, 15>& Instances() {
    static const std::array<const Pattern*, 15> instances{&RoadAddressPattern::Instance(),
                                                          &LabeledLocationLinePattern::Instance(),
                                                          &LeadingBulletPattern::Instance(),
                                                          &LocationLabelPrefixPattern::Instance(),
                                                          &LocationListSeparatorPattern::Instance(),
                                                          &AddressTailCutPattern::Instance(),
                                                          &TrailingVicinityPattern::Instance(),
                                                          &FloorUnitPattern::Instance(),
                                                          &NonPlaceLocationPattern::Instance(),
                                                          &PlaceNamePattern::Instance(),
                                                          &GenericRoadNamePattern::Instance(),
                                                          &BracketNoisePattern::Instance(),
                                                          &UnitNumberOrArrowPattern::Instance(),
                                                          &WhitespaceRunPattern::Instance(),
                                                          &AlnumTokenPattern::Instance()};
    return instances;
}

void CheckSpan(const CaptureSpan& span, const QString& text) {
    if (span.Matched())
        Require(span.Length >= 0 && span.End() <= text.size(), "group inside the text", text);
}

void CheckMatches(const Pattern& pattern, const QString& text) {
    qsizetype end = 0;
    qsizetype lastStart = -1;
    for (const PatternMatch& match : pattern.MatchAll(text)) {
        Require(match.Start() >= end && match.Start() > lastStart, "matches in order, apart", text);
        Require(match.End() <= text.size(), "match inside the text", text);
        for (int group = 0; group < pattern.CaptureCount(); ++group)
            CheckSpan(match.Group(group), text);
        end = match.End();
        lastStart = match.Start();
    }
    const qsizetype from = text.size() / 2;
    const std::optional<PatternMatch> fromHalf = pattern.Match(text, from);
    Require(!fromHalf || fromHalf->Start() >= from, "a search from an offset starts there", text);
}

QString Spans(const QList<PatternMatch>& matches, int groups) {
    QString out;
    for (const PatternMatch& match : matches) {
        for (int group = 0; group < groups; ++group)
            out += QString::number(match.Group(group).Start) + u'+' +
                   QString::number(match.Group(group).Length) + u' ';
        out += u'|';
    }
    return out;
}

const Pattern& PlainRoadAddress() {
    static const Pattern pattern(RoadAddressPattern::BuildText(RoadAddressPattern::Shortcuts::Off));
    return pattern;
}

qsizetype FirstStart(const Pattern& pattern, const QString& text) {
    const std::optional<PatternMatch> match = pattern.Match(text);
    return match ? match->Start() : -1;
}

void CheckPlainForms(const QString& text) {
    const Pattern& road = RoadAddressPattern::Instance();
    Require(Spans(road.MatchAll(text), 2) == Spans(PlainRoadAddress().MatchAll(text), 2),
            "road address as its plain form", text);
    Require(FirstStart(AddressTailCutPattern::Instance(), text) ==
                FirstStart(PlainPatternForms::TailCut(), text),
            "tail cut as its plain form", text);
    Require(TrailingVicinityPattern::StripAll(text) == PlainPatternForms::StripVicinity(text),
            "vicinity strip as its plain form", text);
    Require(FloorUnitPattern::Instance().IsMatch(text) ==
                PlainPatternForms::FloorUnit().IsMatch(text),
            "floor unit as its plain form", text);
    Require(UnitNumberOrArrowPattern::Instance().ReplaceAll(text, u"_") ==
                PlainPatternForms::UnitNumber().ReplaceAll(text, u"_"),
            "unit number as its plain form", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const QString text = input.Byte() % 2 == 0 ? input.Utf16Rest() : input.PiecesRest(Pieces);
    try {
        for (const Pattern* pattern : Instances())
            CheckMatches(*pattern, text);
        for (const LabeledLine& line : LabeledLocationLinePattern::FindAll(text)) {
            CheckSpan(line.Whole, text);
            CheckSpan(line.Value, text);
        }
        // The plain forms backtrack exponentially on long texts.
        if (text.size() <= 48)
            CheckPlainForms(text);
    } catch (const PatternError& error) {
        Fail(error.what(), text);
    }
    return 0;
}
