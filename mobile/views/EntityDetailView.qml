pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Universal
import Brenvik.Mobile

// One entity: its lines, three actions, and a tab area with the description and the form.
ScrollView {
    id: screen

    required property EntityDetailViewModel vm
    ScreenCallbacks.viewModel: screen.vm

    padding: 14
    contentWidth: availableWidth

    Column {
        width: screen.availableWidth
        spacing: 10

        RowLayout {
            width: parent.width
            spacing: 6

            Badge {
                objectName: "categoryBadge"
                color: screen.vm.CategoryBrush
                text: screen.vm.Title
            }

            MutedText {
                objectName: "subtitle"
                Layout.fillWidth: true
                text: screen.vm.Entity.Subtitle
            }
        }

        TextEdit {
            objectName: "title"
            width: parent.width
            text: screen.vm.Entity.Title
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: screen.Universal.foreground
            selectionColor: screen.Universal.accent
            font.pixelSize: 18
            font.weight: Font.Bold
        }

        Button {
            id: parentLink

            objectName: "parentLink"
            width: Math.min(implicitWidth, parent.width)
            padding: 0
            text: screen.vm.ParentLabel
            visible: screen.vm.HasParent
            onClicked: screen.vm.OpenParentItemCommand.execute()

            background: Item {}
            contentItem: Text {
                text: parentLink.text
                textFormat: Text.PlainText
                color: Theme.AccentBrush
                font.pixelSize: 13
                font.weight: Font.DemiBold
                font.underline: true
                wrapMode: Text.Wrap
            }
        }

        MutedText {
            objectName: "metaLine"
            width: parent.width
            text: screen.vm.MetaLine
        }

        LinkTextBlock {
            objectName: "address"
            width: parent.width
            visible: screen.vm.Entity.Address.length > 0
            linkText: screen.vm.Entity.Address
            isLocationField: true
            linkCommand: screen.vm.OpenUrlCommand
            color: Theme.SecondaryTextBrush
            font.pixelSize: 12
        }

        Label {
            objectName: "keywords"
            width: parent.width
            text: screen.vm.KeywordsText
            textFormat: Text.PlainText
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        Label {
            objectName: "tagLine"
            width: parent.width
            text: screen.vm.TagLine
            textFormat: Text.PlainText
            color: Theme.WarningBrush
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        Flow {
            width: parent.width
            spacing: 6

            TextButton {
                objectName: "websiteButton"
                text: EntityDetailViewTexts.WebsiteLabel
                onClicked: screen.vm.OpenWebsiteCommand.execute()
            }

            TextButton {
                objectName: "actionButton"
                text: EntityDetailViewTexts.ActionLabel
                onClicked: screen.vm.EntityActionCommand.execute()
            }

            // Shows the view model's state and never keeps one of its own: the command flips it.
            TextButton {
                objectName: "followToggle"
                text: EntityDetailViewTexts.FollowLabel
                checkable: false
                checked: screen.vm.IsFollowed
                onClicked: screen.vm.ToggleFollowCommand.execute()
            }
        }

        ProgressBar {
            objectName: "busyBar"
            width: parent.width
            indeterminate: true
            visible: screen.vm.IsBusy
        }

        // The page's status above the tabs while the details show; the form shows it by its save
        // button.
        StatusLine {
            objectName: "status"
            visible: tabs.currentIndex === 0 && text.length > 0
        }

        TabBar {
            id: tabs

            objectName: "tabs"
            width: parent.width
            padding: 0

            background: Rectangle {
                color: Theme.SurfaceBrush
                radius: 12
            }

            PillTabButton {
                objectName: "detailsTab"
                text: EntityDetailViewTexts.DetailsTab
            }
            PillTabButton {
                objectName: "formTab"
                text: EntityDetailViewTexts.FormTab
            }
        }

        Card {
            objectName: "detailsPage"
            width: parent.width
            visible: tabs.currentIndex === 0

            LinkTextBlock {
                objectName: "description"
                width: parent.width
                linkText: screen.vm.Description
                linkCommand: screen.vm.OpenUrlCommand
                font.pixelSize: 13
            }
        }

        Pane {
            objectName: "formPage"
            width: parent.width
            visible: tabs.currentIndex === 1
            padding: 12

            background: Rectangle {
                color: Theme.AccentSoftBrush
                radius: 12
            }

            Column {
                width: parent.width
                spacing: 10

                RowLayout {
                    width: parent.width
                    spacing: 8

                    MutedText {
                        Layout.fillWidth: true
                        text: EntityDetailViewTexts.FormNote
                    }

                    PrimaryButton {
                        objectName: "resetButton"
                        text: EntityDetailViewTexts.ResetLabel
                        enabled: !screen.vm.IsBusy
                        onClicked: screen.vm.ResetFormCommand.execute()
                    }
                }

                // Null hides the line; an empty title keeps it.
                Label {
                    objectName: "formTitle"
                    width: parent.width
                    visible: screen.vm.FormTitle !== null
                    text: screen.vm.FormTitle ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }

                LazyColumn {
                    objectName: "fields"
                    width: parent.width
                    flick: screen.contentItem as Flickable
                    reuseItems: false
                    model: screen.vm.Fields

                    delegate: FormFieldBox {}
                }

                PrimaryButton {
                    objectName: "saveButton"
                    width: parent.width
                    text: EntityDetailViewTexts.SaveLabel
                    visible: screen.vm.HasForm
                    enabled: !screen.vm.IsBusy
                    onClicked: screen.vm.SaveFormCommand.execute()
                }

                StatusLine {
                    objectName: "formStatus"
                    visible: text.length > 0
                }
            }
        }
    }

    // The page's status; an empty one takes no room.
    component StatusLine: Label {
        width: parent.width
        text: screen.vm.StatusText
        textFormat: Text.PlainText
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }

    // One field of the form: label, state badge, the hint while blank, and the value box, which
    // writes every edit into the field at once and grows with its text up to 300.
    component FormFieldBox: Column {
        id: field

        required property FormFieldViewModel row

        objectName: "field"
        width: ListView.view.width
        spacing: 4
        bottomPadding: 10

        Row {
            spacing: 6

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: field.row.Label
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
            }

            Badge {
                objectName: "stateBadge"
                anchors.verticalCenter: parent.verticalCenter
                color: field.row.BadgeBrush
                text: field.row.StateText
            }
        }

        Label {
            objectName: "hint"
            width: field.width
            visible: field.row.ShowHint
            text: field.row.Hint
            textFormat: Text.PlainText
            color: Theme.WarningBrush
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        ScrollView {
            objectName: "valueBox"
            width: field.width
            height: Math.min(300, valueArea.implicitHeight)
            contentWidth: availableWidth
            // A box whose text fits passes the wheel on to the form.
            wheelEnabled: height < valueArea.implicitHeight

            ValueTextArea {
                id: valueArea

                objectName: "value"
                value: field.row.Value
                readOnly: field.row.IsReadOnly
                wrapMode: TextEdit.Wrap
                // The style's frame, with the fill and border of a box that takes no input when
                // the value cannot be edited; its text stays readable and selectable.
                background: Rectangle {
                    readonly property bool takesInput: !valueArea.readOnly && valueArea.enabled

                    implicitWidth: 60
                    implicitHeight: 28
                    border.width: 2
                    border.color: !takesInput ? valueArea.Universal.baseLowColor
                                  : valueArea.activeFocus ? valueArea.Universal.accent
                                  : valueArea.hovered ? valueArea.Universal.baseMediumColor
                                  : valueArea.Universal.chromeDisabledLowColor
                    color: takesInput ? valueArea.Universal.background : valueArea.Universal.baseLowColor
                }
                onTextEdited: field.row.Value = valueArea.text
            }
        }
    }
}
