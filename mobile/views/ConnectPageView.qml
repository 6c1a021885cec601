pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Universal
import Brenvik.Mobile

// Connecting to a server: the account of an opened link to confirm, or the introduction and the
// box for a pairing link or code; the saved connection and a way to forget it.
ScrollView {
    id: screen

    required property ConnectPageViewModel vm
    ScreenCallbacks.viewModel: screen.vm

    component WideButton: TextButton {
        Layout.fillWidth: true
        padding: 12
    }

    component WidePrimaryButton: PrimaryButton {
        Layout.fillWidth: true
        padding: 12
        font.pixelSize: 16
    }

    padding: 16
    contentWidth: availableWidth

    ColumnLayout {
        width: screen.availableWidth
        spacing: 14

        Item {
            Layout.fillWidth: true
            implicitHeight: 12 + 72

            AppMark {
                objectName: "picture"
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
            }
        }

        Label {
            Layout.fillWidth: true
            text: ConnectPageTexts.Heading
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Card {
            objectName: "accountCard"
            Layout.fillWidth: true
            visible: screen.vm.HasAccount

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 8

                Label {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.AccountHeading
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "accountTitle"
                    Layout.fillWidth: true
                    text: screen.vm.AccountTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "accountDetail"
                    Layout.fillWidth: true
                    text: screen.vm.AccountDetail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "savedAccountLine"
                    Layout.fillWidth: true
                    text: screen.vm.SavedAccountLine
                    textFormat: Text.PlainText
                    color: Theme.WarningBrush
                    wrapMode: Text.Wrap
                    visible: screen.vm.SavedAccountLine.length > 0
                }
                MutedText {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.AccountNote
                }
                WidePrimaryButton {
                    objectName: "useSavedButton"
                    text: ConnectPageTexts.UseLabel
                    enabled: !screen.vm.IsBusy && screen.vm.UseSavedCommand.canExecute
                    onClicked: screen.vm.UseSavedCommand.execute()
                }
                WideButton {
                    objectName: "signOutButton"
                    text: ConnectPageTexts.SignOutLabel
                    enabled: !screen.vm.IsBusy && screen.vm.SignOutCommand.canExecute
                    onClicked: screen.vm.SignOutCommand.execute()
                }
            }
        }

        Card {
            objectName: "introCard"
            Layout.fillWidth: true
            visible: !screen.vm.HasAccount

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 8

                Label {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.Introduction
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.bottomMargin: 4
                    spacing: 6

                    TextButton {
                        objectName: "openSiteButton"
                        text: ConnectPageTexts.OpenSiteLabel
                        font.pixelSize: 13
                        enabled: screen.vm.OpenServiceSiteCommand.canExecute
                        onClicked: screen.vm.OpenServiceSiteCommand.execute()
                    }
                    TextButton {
                        objectName: "copySiteButton"
                        text: ConnectPageTexts.CopySiteLabel
                        font.pixelSize: 13
                        enabled: screen.vm.CopyServiceSiteCommand.canExecute
                        onClicked: screen.vm.CopyServiceSiteCommand.execute()
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.FirstStep
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.SecondStep
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
            }
        }

        WidePrimaryButton {
            objectName: "scanButton"
            padding: 14
            text: ConnectPageTexts.ScanLabel
            visible: screen.vm.ShowScan
            enabled: !screen.vm.IsBusy && screen.vm.ScanCommand.canExecute
            onClicked: screen.vm.ScanCommand.execute()
        }

        Card {
            objectName: "inputCard"
            Layout.fillWidth: true
            visible: !screen.vm.HasAccount

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 8

                Label {
                    text: ConnectPageTexts.InputHeading
                    textFormat: Text.PlainText
                    font.weight: Font.DemiBold
                }
                // A pairing code or link is a credential; Enter submits nothing, only the button
                // does.
                WatermarkField {
                    objectName: "CodeBox"
                    Layout.fillWidth: true
                    font.pixelSize: 20
                    horizontalAlignment: TextInput.AlignHCenter
                    SensitiveInput.enabled: true
                    watermark: ConnectPageTexts.InputWatermark
                    text: screen.vm.InputText
                    onTextEdited: screen.vm.InputText = text
                }
                WideButton {
                    objectName: "submitButton"
                    text: ConnectPageTexts.SubmitLabel
                    enabled: !screen.vm.IsBusy && screen.vm.SubmitCommand.canExecute
                    onClicked: screen.vm.SubmitCommand.execute()
                }
                MutedText {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.InputHint
                }
            }
        }

        ProgressBar {
            objectName: "busyBar"
            Layout.fillWidth: true
            indeterminate: true
            visible: screen.vm.IsBusy
        }

        Label {
            objectName: "status"
            Layout.fillWidth: true
            text: screen.vm.StatusText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            objectName: "savedConnection"
            Layout.fillWidth: true
            spacing: 6
            visible: screen.vm.SavedHint.length > 0

            MutedText {
                objectName: "savedHint"
                Layout.fillWidth: true
                text: screen.vm.SavedHint
            }
            TextButton {
                objectName: "forgetButton"
                text: ConnectPageTexts.ForgetLabel
                enabled: screen.vm.ForgetSavedCommand.canExecute
                onClicked: screen.vm.ForgetSavedCommand.execute()
            }
        }
    }
}
