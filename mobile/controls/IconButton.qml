pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// A command button showing a glyph, and its caption beside it when it has one; the glyph takes
// the caption's colour in every state and theme.
CommandButton {
    id: control

    required property string glyph

    contentItem: Row {
        spacing: 6

        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            pathData: control.glyph
            color: control.textColor
        }

        CaptionText {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.text.length > 0
            text: control.text
            font: control.font
            color: control.textColor
        }
    }
}
