pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A tool tip whose text is plain text; declared inside the control it explains.
ToolTip {
    id: tip

    delay: Units.toolTipDelay

    contentItem: Text {
        text: tip.text
        font: tip.font
        color: tip.Universal.foreground
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
