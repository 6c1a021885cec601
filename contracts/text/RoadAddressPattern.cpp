#include "text/RoadAddressPattern.h"

#include "pattern/RegexUtilities.h"
#include "text/PlaceVocabulary.h"

#include <QStringList>
#include <algorithm>

namespace Brenvik {

namespace {

namespace Vocabulary = PlaceVocabulary;

bool IsRoadNameRunChar(QChar c) {
    return (c >= u'0' && c <= u'9') || (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3);
}

// The road-led branch depends on its start only through the first syllable: what follows the
// road name depends only on where the name ends. So once the branch has failed for a start p0,
// it fails for every later start inside the run of digits and syllables that follows p0 (any
// road name from there would also have been one from p0). The check, placed behind the first
// syllable, remembers that run and rejects those starts at once, which keeps a scan over long
// Hangul runs linear instead of quadratic.
bool RejectStartsInFailedRun(QStringView subject, qsizetype position, SearchMemo& memo) {
    if (memo.From < position && position <= memo.To)
        return false;
    qsizetype end = position;
    while (end < subject.size() && IsRoadNameRunChar(subject[end]))
        ++end;
    memo.From = position;
    memo.To = end;
    return true;
}

QString Group(const QString& body) {
    return u"(?:" + body + u')';
}

QString Class(QStringView members) {
    return u'[' + members.toString() + u']';
}

QString OneOfLiterals(std::initializer_list<QStringView> literals) {
    QStringList parts;
    for (const QStringView literal : literals)
        parts.append(RegexUtilities::Literal(literal));
    return Group(parts.join(u'|'));
}

QString NameList(std::span<const PlaceVocabulary::NameEntry> entries, QStringView suffix) {
    QStringList parts;
    for (const auto& entry : entries)
        parts.append(entry.PatternText());
    return Group(parts.join(u'|')) + RegexUtilities::Literal(suffix);
}

struct Pieces {
    bool UseShortcuts = true;
    QString Hangul = RegexUtilities::HangulSyllable.toString();
    QString Run = u"[0-9" + RegexUtilities::HangulSyllableMembers.toString() + u']';
    QString Blank = QStringLiteral("[ \\t]");
    QString Digits = RegexUtilities::DecimalDigit.toString() + u'+';
    QString NotGluedToHangul = u"(?!" + Hangul + u')';
    QString NumberBoundaryClass = Class(Vocabulary::NumberBoundaryMembers);

    QString Separator() const { return Group(Blank + u"*>" + Blank + u'*' + u'|' + Blank + u'+'); }

    QString UnitName() const {
        return Group(Hangul + Run + u"{0,9}" + Class(Vocabulary::UnitSuffixes) + u'|' + Hangul +
                     u"{1,6}+" + RegexUtilities::DecimalDigit + u"가");
    }

    QString UnitBoundary() const {
        const QString particles = Group(RegexUtilities::Literal(Vocabulary::ParticleAt) + u'|' +
                                        Class(Vocabulary::UnitParticles) + u'|' +
                                        RegexUtilities::Literal(Vocabulary::ParticleToward) + u'|' +
                                        Class(Vocabulary::UnitConjunctions) + u'|' +
                                        RegexUtilities::Literal(Vocabulary::ParticleUntil) + u'|' +
                                        RegexUtilities::Literal(Vocabulary::ParticleFrom) + u"|쪽");
        return Group(u"(?!" + Run + u")|(?=" + particles + NotGluedToHangul + u')');
    }

    QString Unit() const { return Group(Separator() + UnitName() + UnitBoundary()); }

    QString RoadCloser() const { return OneOfLiterals({u"길", u"대로", u"로"}); }

    QString HangulRoadName() const { return Hangul + Run + u'*' + RoadCloser(); }

    QString FullRoadName() const { return Group(Digits + u"[길로]|" + HangulRoadName()); }

    QString SideRoad() const { return Group(Blank + u'?' + Digits + u"[가번]?[길로]") + u'?'; }

    QString Number() const { return Digits + Group(u'-' + Digits) + u'?'; }

    QString BuildingNumber() const {
        return Blank + u'*' +
               Group(RegexUtilities::Literal(Vocabulary::NumberPrefix) + Blank + u'*') + u'?' +
               Number();
    }

    QString NumberBoundary() const {
        const QString particles =
            Group(RegexUtilities::Literal(Vocabulary::ParticleAt) + u'|' +
                  Class(Vocabulary::NumberParticles) + u'|' +
                  RegexUtilities::Literal(Vocabulary::ParticleToward) + u"|로|" +
                  RegexUtilities::Literal(Vocabulary::ParticleUntil));
        return Group(u"(?!" + NumberBoundaryClass + u")|(?=" + particles + NotGluedToHangul + u')');
    }

    // Road name, side road, building number and number boundary, after a separator.
    QString RoadAddress() const {
        return Separator() + FullRoadName() + SideRoad() + BuildingNumber() + NumberBoundary();
    }

    QString ParcelNumber() const {
        return Blank + u'+' + Group(u"산" + Blank + u'*') + u'?' + Number() +
               Group(RegexUtilities::Literal(Vocabulary::ParcelSuffix)) + u"?(?!" +
               NumberBoundaryClass + u')';
    }

    QString Note() const { return Group(Blank + u"*\\([^\\n()]{1,40}\\)") + u'?'; }

    QString TrailingCheck() const {
        return u"(?=" + Blank + u"*+" + Group(Class(Vocabulary::TrailingMembers) + u"|\\n?\\z") +
               u')';
    }

    QString RoadNameGroup(const QString& body) const {
        return u"(?<" + RoadAddressPattern::RoadNameGroup.toString() + u'>' + body + u')';
    }

    // The branch heads are long alternations tried at every syllable; a look-ahead that only
    // tests what every head needs (its first character, or a list suffix within reach) turns
    // most starts away at once, without changing what matches.
    QString ProvinceGate() const {
        QString firstCharacters;
        for (const auto& province : Vocabulary::Provinces()) {
            if (!firstCharacters.contains(province.Head.front()))
                firstCharacters += province.Head.front();
        }
        return u"(?=[" + firstCharacters + u"])";
    }

    QString DistrictGate() const {
        qsizetype longest = 0;
        for (const auto& entry : Vocabulary::AllDistrictEntries())
            longest = std::max(longest, entry.Length());
        return u"(?=" + Hangul + u"{1," + QString::number(longest) + u"}[" +
               Vocabulary::CitySuffix + Vocabulary::DistrictSuffix + Vocabulary::CountySuffix +
               u"])";
    }

    QString ProvinceLed() const {
        QStringList provinces;
        for (const auto& province : Vocabulary::Provinces())
            provinces.append(province.PatternText());
        const QString unitChain =
            Unit() + u"{1,4}" + Group(RoadAddress() + u'|' + ParcelNumber()) + u'?';
        const QString directRoad = Separator() + RoadNameGroup(HangulRoadName()) + SideRoad() +
                                   BuildingNumber() + NumberBoundary();
        return (UseShortcuts ? ProvinceGate() : QString()) + Group(provinces.join(u'|')) +
               Group(unitChain + u'|' + directRoad) + Note();
    }

    QString DistrictLed() const {
        const QString districts =
            Group(NameList(Vocabulary::Cities(), Vocabulary::CitySuffix) + u'|' +
                  NameList(Vocabulary::Districts(), Vocabulary::DistrictSuffix) + u'|' +
                  NameList(Vocabulary::Counties(), Vocabulary::CountySuffix));
        const QString unitChain = Unit() + u"{1,3}" + Group(RoadAddress()) + u'?';
        return (UseShortcuts ? DistrictGate() : QString()) + districts + UnitBoundary() +
               Group(unitChain + u'|' + RoadAddress()) + Note();
    }

    QString RoadLed() const {
        const QString name = Hangul + (UseShortcuts ? u"(?C1)" : u"") + Run + u'*' + RoadCloser();
        return RoadNameGroup(name) + SideRoad() + BuildingNumber() + NumberBoundary() +
               TrailingCheck() + Note();
    }
};

} // namespace

QString RoadAddressPattern::BuildText(Shortcuts shortcuts) {
    const Pieces pieces{.UseShortcuts = shortcuts == Shortcuts::On};
    // One branch-reset group, so that the road name is group 1 in both branches that capture it.
    return u"(?<!" + Class(Vocabulary::GuardMembers) + u")(?|" + pieces.ProvinceLed() + u'|' +
           pieces.DistrictLed() + u'|' + pieces.RoadLed() + u')';
}

const Pattern& RoadAddressPattern::Instance() {
    static const Pattern instance(BuildText(), {.Check = RejectStartsInFailedRun});
    return instance;
}

} // namespace Brenvik
