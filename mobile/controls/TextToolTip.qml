pragma ComponentBehavior: Bound
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A tool tip whose text is plain text; declared inside the control it explains.
ToolTip {
    id: tip

    delay: Units.toolTipDelay

    contentItem: BodyText {
        text: tip.text
        font: tip.font
        color: tip.Universal.foreground
    }
}
