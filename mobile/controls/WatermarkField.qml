pragma ComponentBehavior: Bound
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A one-line text box with a plain-text watermark while it is empty (the style's placeholder would
// render markup). Two-way: bind `text` to the view model's text and write `textEdited` back.
TextField {
    id: field

    property string watermark

    CaptionText {
        objectName: "watermark"
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: !field.length && !field.preeditText
        text: field.watermark
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: field.verticalAlignment
    }
}
