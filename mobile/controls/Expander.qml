pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A header that shows or hides the content below it. `expanded` is meant for a two-way binding:
// bind it to a view-model flag and write `toggled` back; a press keeps the binding.
Column {
    id: expander

    property string title
    property alias expanded: header.checked
    default property alias content: body.data
    signal toggled(bool expanded)

    spacing: 6

    TextButton {
        id: header

        width: expander.width
        checkable: true
        flat: true
        text: (header.checked ? "▾  " : "▸  ") + expander.title
        textAlignment: Text.AlignLeft
        textColor: header.Universal.foreground
        onToggled: expander.toggled(header.checked)
    }

    Column {
        id: body

        width: expander.width
        visible: header.checked
        spacing: 6
    }
}
