pragma ComponentBehavior: Bound
import QtQuick

// The caption inside a control, bound to the control's text and font: plain text on one line,
// elided at the right, centred vertically.
Text {
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
