pragma ComponentBehavior: Bound
import Brenvik.Mobile

// Free text, plain and selectable, in which address and place mentions are underlined links:
// releasing the primary button on one, with no text selected, runs linkCommand with its map query.
SelectableText {
    id: block

    property alias linkText: controller.text
    property alias isLocationField: controller.isLocationField
    property alias linkCommand: controller.linkCommand
    property alias lineHeight: controller.lineHeight
    readonly property LinkTextController controller: controller

    font.pixelSize: Units.bodyFontSize

    LinkTextController {
        id: controller
        edit: block
    }

    // At the pointer, below it by a cursor's height; the window's edges push it back inside.
    TextToolTip {
        x: controller.toolTipX
        y: controller.toolTipY + 20
        visible: controller.toolTipText.length > 0
        text: controller.toolTipText
        delay: Units.linkToolTipDelay
    }
}
