pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// Free text, plain and selectable, in which address and place mentions are underlined links:
// releasing the primary button on one, with no text selected, runs linkCommand with its map query.
TextEdit {
    id: block

    property alias linkText: controller.text
    property alias isLocationField: controller.isLocationField
    property alias linkCommand: controller.linkCommand
    property alias lineHeight: controller.lineHeight
    readonly property LinkTextController controller: controller

    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    color: Universal.foreground
    selectionColor: Universal.accent
    font.pixelSize: 13

    LinkTextController {
        id: controller
        edit: block
    }

    // At the pointer, below it by a cursor's height; the window's edges push it back inside.
    ToolTip {
        id: tip

        x: controller.toolTipX
        y: controller.toolTipY + 20
        visible: controller.toolTipText.length > 0
        text: controller.toolTipText
        delay: 500

        contentItem: Text {
            text: tip.text
            font: tip.font
            color: tip.Universal.foreground
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
}
