pragma ComponentBehavior: Bound
import QtQuick.Layouts
import Brenvik.Mobile

// The place that a distance sort measures from when the device's location is not to be used:
// the label says which one applies; Enter in the box or the apply button applies the typed place,
// the clear button goes back to the device's location.
Card {
    id: card

    required property string label
    // The typed place; each edit comes back through `edited`.
    required property string location
    required property Command applyCommand
    required property Command clearCommand
    property alias labelName: label.objectName
    property alias applyName: apply.objectName
    property alias clearName: clear.objectName

    signal edited(string text)

    objectName: "locationCard"
    padding: 10

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        MutedText {
            id: label

            Layout.fillWidth: true
            text: card.label
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            WatermarkField {
                objectName: "locationBox"
                Layout.fillWidth: true
                text: card.location
                watermark: ListPageTexts.LocationPrompt
                onTextEdited: card.edited(text)
                onAccepted: card.applyCommand.execute()
            }

            CommandButton {
                id: apply

                text: ListPageTexts.ApplyLocationLabel
                font.pixelSize: Units.smallFontSize
                command: card.applyCommand
            }
        }

        CommandButton {
            id: clear

            text: ListPageTexts.ClearLocationLabel
            font.pixelSize: Units.smallFontSize
            command: card.clearCommand
        }
    }
}
