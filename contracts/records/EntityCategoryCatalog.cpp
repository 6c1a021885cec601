/*
 * Maps categories to Korean display texts and supplies the filter list. The enum's number is the
 * index into the text table, so the table order must follow the enum: Restaurant is 5 and finds
 * the sixth text.
 */
#include "records/EntityCategoryCatalog.h"

namespace Brenvik::EntityCategoryCatalog {
namespace {

constexpr std::array<QStringView, 11> DisplayTexts{
    u"미분류",   u"장소",     u"행사",   u"문화예술시설", u"체육레저시설", u"음식점",
    u"전통시장", u"의료기관", u"관공서", u"교육기관",     u"관광지",
};

// Lengths in UTF-16 units, checked at compile time; a source file saved with decomposed Hangul
// would change them and stop the build.
constexpr std::array<qsizetype, 11> DisplayTextLengths{3, 2, 2, 6, 6, 3, 4, 4, 3, 4, 3};

constexpr bool HasStatedLengths() {
    for (std::size_t i = 0; i < DisplayTexts.size(); ++i)
        if (DisplayTexts[i].size() != DisplayTextLengths[i])
            return false;
    return true;
}
static_assert(HasStatedLengths());

} // namespace

QString CategoryDisplayText(EntityCategory category) {
    const auto value = static_cast<std::int32_t>(category);
    // Both bounds are needed, as the underlying type is signed and a server may send any number.
    if (value >= 0 && value < std::int32_t(DisplayTexts.size()))
        return DisplayTexts[std::size_t(value)].toString();
    return EnumText(category);
}

const QList<EntityCategory>& FilterCategories() {
    // Every known category but the unclassified one.
    static const QList<EntityCategory> categories{
        EntityCategory::Place,           EntityCategory::Event,
        EntityCategory::CultureFacility, EntityCategory::SportsFacility,
        EntityCategory::Restaurant,      EntityCategory::Market,
        EntityCategory::Medical,         EntityCategory::PublicOffice,
        EntityCategory::Education,       EntityCategory::Attraction,
    };
    return categories;
}

} // namespace Brenvik::EntityCategoryCatalog
