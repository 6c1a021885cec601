pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Universal
import Brenvik.Mobile

// The update prompt over the whole main view: a veil and a card with the update's text, a dismiss
// and a download button.
Rectangle {
    id: prompt

    required property MainView view

    color: "#99000000"

    // Nothing below the veil takes the pointer while the prompt is open.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Card {
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        padding: 20

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 14

            Label {
                Layout.fillWidth: true
                text: MainViewTexts.PromptHeading
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }

            Label {
                objectName: "promptText"
                Layout.fillWidth: true
                text: prompt.view.vm.UpdatePromptText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }

            MutedText {
                Layout.fillWidth: true
                text: MainViewTexts.PromptNote
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                TextButton {
                    objectName: "dismissButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: MainViewTexts.DismissLabel
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 9
                    bottomPadding: 9
                    enabled: prompt.view.vm.DismissUpdateCommand.canExecute
                    onClicked: prompt.view.vm.DismissUpdateCommand.execute()
                }

                BlueButton {
                    objectName: "downloadButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: MainViewTexts.DownloadLabel
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 9
                    bottomPadding: 9
                    onClicked: prompt.view.onUpdateButtonClick()
                }
            }
        }
    }
}
