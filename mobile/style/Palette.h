#pragma once

#include <QColor>
#include <QStringView>
#include <array>

// Every colour that view models hand to screens, as #RRGGBB texts. Where two roles show the same
// colour they name the same constant, so the pairs cannot drift apart.
namespace Brenvik::Palette {

// Entity categories 0 to 10, in category order, and the colour of any other category value.
inline constexpr std::array<QStringView, 11> CategoryColors{
    u"#546E7A", // 0 unclassified
    u"#2E7D32", // 1 place
    u"#1565C0", // 2 event
    u"#6A1B9A", // 3 culture facility
    u"#EF6C00", // 4 sports facility
    u"#D84315", // 5 restaurant
    u"#00838F", // 6 market
    u"#AD1457", // 7 medical
    u"#4E342E", // 8 public office
    u"#283593", // 9 education
    u"#757575", // 10 attraction
};
inline constexpr QStringView OtherCategoryColor = u"#9E9E9E";

// Group kinds: ten kind colours (GroupStyling maps the 13 kind codes onto them) and the colour of
// an unknown kind, which is also the colour of a missing or out-of-range level.
inline constexpr std::array<QStringView, 10> KindColors{
    u"#00897B",        // 1
    u"#5E35B1",        // 2
    u"#F4511E",        // 3
    u"#3949AB",        // 4
    CategoryColors[2], // 5
    u"#7CB342",        // 6
    u"#D81B60",        // 7
    u"#6D4C41",        // 8
    u"#FB8C00",        // 9
    u"#43A047",        // 10
};
inline constexpr QStringView DefaultKindColor = CategoryColors[10];

// Group levels: 0 to 3 days left, and 4 to 7.
inline constexpr QStringView NearLevelColor = u"#E53935";
inline constexpr QStringView LaterLevelColor = CategoryColors[1];

// Feed scores: above zero, and zero or below.
inline constexpr QStringView PositiveScoreColor = CategoryColors[5];
inline constexpr QStringView OtherScoreColor = CategoryColors[10];

// Form fields: a blank value; a filled field of kind 1, of kind 2, of any other kind.
inline constexpr QStringView BlankFieldColor = NearLevelColor;
inline constexpr QStringView FirstKindFieldColor = PositiveScoreColor;
inline constexpr QStringView SecondKindFieldColor = u"#8E24AA";
inline constexpr QStringView OtherKindFieldColor = LaterLevelColor;

// A fresh colour value of a palette text.
inline QColor ColorOf(QStringView text) {
    return QColor::fromString(text);
}

} // namespace Brenvik::Palette
