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

    component WideButton: CommandButton {
        Layout.fillWidth: true
        padding: 12
    }

    component WidePrimaryButton: PrimaryCommandButton {
        Layout.fillWidth: true
        padding: 12
        font.pixelSize: Units.largeFontSize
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

        HeadingText {
            Layout.fillWidth: true
            text: ConnectPageTexts.Heading
            horizontalAlignment: Text.AlignHCenter
        }

        Card {
            objectName: "accountCard"
            Layout.fillWidth: true
            visible: screen.vm.HasAccount

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 8

                TitleText {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.AccountHeading
                    font.pixelSize: Units.titleFontSize
                }
                BodyText {
                    objectName: "accountTitle"
                    Layout.fillWidth: true
                    text: screen.vm.AccountTitle
                }
                BodyText {
                    objectName: "accountDetail"
                    Layout.fillWidth: true
                    text: screen.vm.AccountDetail
                }
                BodyText {
                    objectName: "savedAccountLine"
                    Layout.fillWidth: true
                    text: screen.vm.SavedAccountLine
                    color: Theme.WarningBrush
                    visible: screen.vm.SavedAccountLine.length > 0
                }
                MutedText {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.AccountNote
                }
                WidePrimaryButton {
                    objectName: "useSavedButton"
                    text: ConnectPageTexts.UseLabel
                    command: screen.vm.UseSavedCommand
                    enabled: !screen.vm.IsBusy && command.canExecute
                }
                WideButton {
                    objectName: "signOutButton"
                    text: ConnectPageTexts.SignOutLabel
                    command: screen.vm.SignOutCommand
                    enabled: !screen.vm.IsBusy && command.canExecute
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

                BodyText {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.Introduction
                }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 14
                    Layout.bottomMargin: 4
                    spacing: 6

                    CommandButton {
                        objectName: "openSiteButton"
                        text: ConnectPageTexts.OpenSiteLabel
                        font.pixelSize: Units.bodyFontSize
                        command: screen.vm.OpenServiceSiteCommand
                    }
                    CommandButton {
                        objectName: "copySiteButton"
                        text: ConnectPageTexts.CopySiteLabel
                        font.pixelSize: Units.bodyFontSize
                        command: screen.vm.CopyServiceSiteCommand
                    }
                }
                BodyText {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.FirstStep
                }
                BodyText {
                    Layout.fillWidth: true
                    text: ConnectPageTexts.SecondStep
                }
            }
        }

        WidePrimaryButton {
            objectName: "scanButton"
            padding: 14
            text: ConnectPageTexts.ScanLabel
            visible: screen.vm.ShowScan
            command: screen.vm.ScanCommand
            enabled: !screen.vm.IsBusy && command.canExecute
        }

        Card {
            objectName: "inputCard"
            Layout.fillWidth: true
            visible: !screen.vm.HasAccount

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 8

                TitleText {
                    text: ConnectPageTexts.InputHeading
                }
                // A pairing code or link is a credential; Enter submits nothing, only the button
                // does.
                WatermarkField {
                    objectName: "CodeBox"
                    Layout.fillWidth: true
                    font.pixelSize: Units.headingFontSize
                    horizontalAlignment: TextInput.AlignHCenter
                    SensitiveInput.enabled: true
                    watermark: ConnectPageTexts.InputWatermark
                    text: screen.vm.InputText
                    onTextEdited: screen.vm.InputText = text
                }
                WideButton {
                    objectName: "submitButton"
                    text: ConnectPageTexts.SubmitLabel
                    command: screen.vm.SubmitCommand
                    enabled: !screen.vm.IsBusy && command.canExecute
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

        BodyText {
            objectName: "status"
            Layout.fillWidth: true
            text: screen.vm.StatusText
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
            CommandButton {
                objectName: "forgetButton"
                text: ConnectPageTexts.ForgetLabel
                command: screen.vm.ForgetSavedCommand
            }
        }
    }
}
