#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QStringList>
#include <QStringView>

// The app's one font family. It has Hangul and Latin glyphs (scripts/deps.sh installs it), so a
// line that mixes the two is drawn in one font on one baseline, and no character sends the font
// engine searching for a fallback.
namespace Brenvik::AppFont {

inline constexpr QStringView Family = u"Noto Sans CJK KR";

// Makes the family the application's default, which text items and controls start from. Call
// after the QGuiApplication exists and before QML is loaded.
inline void Apply() {
    QFont font = QGuiApplication::font();
    font.setFamilies({Family.toString()});
    QGuiApplication::setFont(font);
}

} // namespace Brenvik::AppFont
