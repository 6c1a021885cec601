pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// Text that the user may select and copy, wrapping, in the style's colours; plain text, never
// markup.
TextEdit {
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    color: Universal.foreground
    selectedTextColor: Theme.OnFillBrush
    selectionColor: Universal.accent
}
