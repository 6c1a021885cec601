pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// One row of a list page as a card: a line of badges and marks (the items declared inside), the
// title, the meta line, further lines (`details`), and an accent line. The border takes the
// accent colour while the card is hovered or pressed; a click chooses the row.
AbstractButton {
    id: card

    default property alias badges: badgeLine.data
    property alias details: detailLines.data
    property string title
    property string meta
    property string accent
    property bool hasAccent
    property color accentColor: Theme.AccentBrush
    property bool accentBold
    property alias titleName: titleLabel.objectName
    property alias metaName: metaLabel.objectName
    property alias accentName: accentLabel.objectName

    implicitHeight: content.implicitHeight + 2 * Units.cardPadding
    hoverEnabled: true

    background: Rectangle {
        color: Theme.SurfaceBrush
        radius: Units.cardRadius
        border.width: 1
        border.color: card.down || card.hovered ? Theme.AccentBrush : Theme.SurfaceBrush
    }

    // A child, not the content item: the badges' line aligns on its first badge.
    Column {
        id: content

        x: Units.cardPadding
        y: Units.cardPadding
        width: card.width - 2 * Units.cardPadding
        spacing: 4

        Flow {
            id: badgeLine

            width: parent.width
            spacing: 6
        }

        TitleText {
            id: titleLabel

            width: parent.width
            text: card.title
            font.pixelSize: Units.cardTitleFontSize
        }

        MutedText {
            id: metaLabel

            width: parent.width
            text: card.meta
        }

        // Without a shown line it has no height, and the column leaves it out.
        Column {
            id: detailLines

            width: parent.width
            spacing: 4
        }

        BodyText {
            id: accentLabel

            width: parent.width
            text: card.accent
            color: card.accentColor
            font.pixelSize: Units.smallFontSize
            font.weight: card.accentBold ? Font.DemiBold : Font.Normal
            visible: card.hasAccent
        }
    }
}
