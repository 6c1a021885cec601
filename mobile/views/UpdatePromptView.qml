pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brenvik.Mobile

// The update prompt over the whole main view: a veil and a card with the update's text, a dismiss
// and a download button.
Rectangle {
    id: prompt

    required property MainView view

    color: Theme.VeilBrush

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

            HeadingText {
                Layout.fillWidth: true
                text: MainViewTexts.PromptHeading
                font.pixelSize: Units.titleFontSize
            }

            BodyText {
                objectName: "promptText"
                Layout.fillWidth: true
                text: prompt.view.vm.UpdatePromptText
            }

            MutedText {
                Layout.fillWidth: true
                text: MainViewTexts.PromptNote
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                CommandButton {
                    objectName: "dismissButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: MainViewTexts.DismissLabel
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 9
                    bottomPadding: 9
                    command: prompt.view.vm.DismissUpdateCommand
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
