pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal

// A header that shows or hides the content below it. `expanded` is meant for a two-way binding:
// bind it to a view-model flag and write `toggled` back; a press keeps the binding.
Column {
    id: expander

    property string title
    property alias expanded: header.checked
    default property alias content: body.data
    signal toggled(bool expanded)

    spacing: 6

    // A plain text header with an arrow: a button's checked look would read as a selection.
    AbstractButton {
        id: header

        objectName: "expanderHeader"
        width: expander.width
        checkable: true
        topPadding: 6
        bottomPadding: 6
        text: (header.checked ? "▾  " : "▸  ") + expander.title
        onToggled: expander.toggled(header.checked)

        contentItem: Text {
            text: header.text
            font: header.font
            color: header.enabled ? header.Universal.foreground : header.Universal.baseLowColor
            opacity: header.down ? 0.6 : 1
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
    }

    Column {
        id: body

        width: expander.width
        visible: header.checked
        spacing: 6
    }
}
