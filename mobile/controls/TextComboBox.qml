pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A combo box whose choices and shown choice are plain text. Over a text array it chooses by
// index, two-way: bind `currentIndex` to the view model's index and write `activated` back.
ComboBox {
    id: combo

    delegate: ItemDelegate {
        id: choice

        required property int index

        width: ListView.view ? ListView.view.width : implicitWidth
        highlighted: combo.highlightedIndex === choice.index

        contentItem: CaptionText {
            text: combo.textAt(choice.index)
            font: choice.font
            color: choice.Universal.foreground
        }
    }
}
