pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// The only page while an update is required: the notice and a button to the download.
ScrollView {
    id: screen

    required property UpdateNoticeViewModel vm

    padding: 16
    contentWidth: availableWidth

    Column {
        width: screen.availableWidth
        spacing: 14

        Item {
            width: parent.width
            height: 24 + 72

            AppMark {
                objectName: "picture"
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
            }
        }

        HeadingText {
            width: parent.width
            text: qsTr("새 버전으로 업데이트가 필요합니다.")
            horizontalAlignment: Text.AlignHCenter
        }

        Card {
            width: parent.width

            Column {
                width: parent.width
                spacing: 8

                BodyText {
                    objectName: "message"
                    width: parent.width
                    text: screen.vm.Heading
                }

                MutedText {
                    objectName: "version"
                    width: parent.width
                    text: screen.vm.BodyText
                }
            }
        }

        PrimaryButton {
            objectName: "open"
            width: parent.width
            padding: 12
            text: qsTr("업데이트 받기")
            onClicked: AddressOpener.openUpdate(screen, screen.vm.DownloadUrl)
        }
    }
}
