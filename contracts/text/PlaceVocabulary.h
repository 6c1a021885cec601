#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace Brenvik {

// The Korean place vocabulary shared by the road address and place name patterns: first-level
// divisions, the city (시), district (구) and county (군) names, and the small literal sets of
// road addresses. Lists keep the order in which a pattern tries them; the pattern texts are
// built from these tables, so a name changes here or nowhere.
namespace PlaceVocabulary {

// One name of a list: Stem, then (when OneOf is not empty) exactly one character of OneOf.
// "영" + "주천" stands for 영주 and 영천; "" + "동서남북" for the four one-syllable names.
struct NameEntry {
    QStringView Stem{};
    QStringView OneOf{};

    // The names spelled, in OneOf order.
    QStringList Names() const;
    qsizetype Length() const { return Stem.size() + (OneOf.isEmpty() ? 0 : 1); }
    // Pattern text matching exactly the names of this entry.
    QString PatternText() const;
};

// One suffix choice behind a province head: Text, then OptionalTail taken when present.
struct SuffixChoice {
    QStringView Text{};
    QStringView OptionalTail{};
};

// A province alternative: Head followed by one of Suffixes, tried in order (an empty Text
// with no tail is the bare head).
struct ProvinceAlternative {
    QStringView Head{};
    std::span<const SuffixChoice> Suffixes{};

    // Every spelled name, in the order the choices are tried.
    QStringList Names() const;
    QString PatternText() const;
};

// The 14 alternatives that spell the 17 first-level divisions.
std::span<const ProvinceAlternative> Provinces();
// The district lists, each followed by its own suffix in the road address pattern.
std::span<const NameEntry> Cities();    // 77 entries, suffix 시
std::span<const NameEntry> Districts(); // 82 entries, suffix 구
std::span<const NameEntry> Counties();  // 79 entries, suffix 군
// The three lists in that order as one list of 240 entries, without their suffixes, each
// county entry that stands for two names split into two (place names are matched by it).
const QList<NameEntry>& AllDistrictEntries();

inline constexpr QStringView CitySuffix = u"시";
inline constexpr QStringView DistrictSuffix = u"구";
inline constexpr QStringView CountySuffix = u"군";

// Suffixes shared by several province alternatives.
inline constexpr QStringView SpecialCitySuffix = u"특별시";
inline constexpr QStringView MetropolitanSuffix = u"광역시";
inline constexpr QStringView SelfGoverningCitySuffix = u"특별자치시";
inline constexpr QStringView SelfGoverningProvinceSuffix = u"특별자치도";

// The characters that end an administrative unit name (시, 군, 구, 읍, 면, 동, 리).
inline constexpr QStringView UnitSuffixes = u"시군구읍면동리";

// Particles that may follow a unit name or a building number without gluing to it.
inline constexpr QStringView ParticleAt = u"에서";          // P1
inline constexpr QStringView ParticleToward = u"으로";      // P2, also ends generic road names
inline constexpr QStringView ParticleUntil = u"까지";       // P3
inline constexpr QStringView ParticleFrom = u"부터";        // P4
inline constexpr QStringView UnitParticles = u"에의은는도"; // one-character particles
inline constexpr QStringView UnitConjunctions = u"과및와";
inline constexpr QStringView NumberParticles = u"에의";

// Literal before a building number (underground) and after a parcel number.
inline constexpr QStringView NumberPrefix = u"지하";
inline constexpr QStringView ParcelSuffix = u"번지";

// Class members (for use inside [...]) of: the guard, the characters a match never starts
// behind (ASCII letters and digits, fullwidth digits); the number boundary, the characters
// that must not follow a building or parcel number; the trailing class of road-led
// addresses (ASCII only).
inline constexpr QStringView GuardMembers = u"0-9A-Za-z\\x{FF10}-\\x{FF19}";
inline constexpr QStringView NumberBoundaryMembers = u"\\-0-9A-Za-z\uAC00-\uD7A3\\p{Nd}";
inline constexpr QStringView TrailingMembers = u"!\"'(),./:;?\\[\\]";
} // namespace PlaceVocabulary

} // namespace Brenvik
