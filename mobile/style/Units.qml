pragma Singleton
// QtQuick brings QtObject from QtQml, an import that qmllint of Qt 6.4 cannot resolve alone.
import QtQuick // qmllint disable unused-imports

// The app's named sizes and delays; its colours are the Theme's. A text that names no size has
// the style's own font size.
QtObject {
    // Font pixel sizes, smallest first.
    readonly property int badgeFontSize: 11
    // Secondary lines, small buttons.
    readonly property int smallFontSize: 12
    // Free text, chips, the update banner.
    readonly property int bodyFontSize: 13
    // Pill tabs, the marks beside badges.
    readonly property int mediumFontSize: 14
    readonly property int cardTitleFontSize: 15
    readonly property int largeFontSize: 16
    // The top bar's title, the headings of cards and the prompt.
    readonly property int titleFontSize: 17
    readonly property int pageTitleFontSize: 18
    // The heading of a screen, the code box.
    readonly property int headingFontSize: 20

    readonly property int cardRadius: 12
    readonly property int cardPadding: 14
    readonly property int badgeRadius: 6
    readonly property int buttonRadius: 4
    // Chips: around their caption.
    readonly property int chipHorizontalPadding: 12
    readonly property int chipVerticalPadding: 6
    // Detail screens: around their content.
    readonly property int screenPadding: 14
    // Between the items of a list and below its last.
    readonly property int listSpacing: 8

    // Milliseconds the pointer rests before a tool tip shows; a link's tip is quicker.
    readonly property int toolTipDelay: 600
    readonly property int linkToolTipDelay: 500
}
