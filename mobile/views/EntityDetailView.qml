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

    padding: Units.screenPadding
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

        SelectableText {
            objectName: "title"
            width: parent.width
            text: screen.vm.Entity.Title
            font.pixelSize: Units.pageTitleFontSize
            font.weight: Font.Bold
        }

        CommandButton {
            id: parentLink

            objectName: "parentLink"
            width: Math.min(implicitWidth, parent.width)
            padding: 0
            text: screen.vm.ParentLabel
            visible: screen.vm.HasParent
            command: screen.vm.OpenParentItemCommand

            background: Item {}
            contentItem: TitleText {
                text: parentLink.text
                color: Theme.AccentBrush
                font.pixelSize: Units.bodyFontSize
                font.underline: true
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
            font.pixelSize: Units.smallFontSize
        }

        BodyText {
            objectName: "keywords"
            width: parent.width
            text: screen.vm.KeywordsText
            font.pixelSize: Units.smallFontSize
        }

        BodyText {
            objectName: "tagLine"
            width: parent.width
            text: screen.vm.TagLine
            color: Theme.WarningBrush
            font.pixelSize: Units.smallFontSize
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
                radius: Units.cardRadius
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
            }
        }

        Pane {
            objectName: "formPage"
            width: parent.width
            visible: tabs.currentIndex === 1
            padding: 12

            background: Rectangle {
                color: Theme.AccentSoftBrush
                radius: Units.cardRadius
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
                BodyText {
                    objectName: "formTitle"
                    width: parent.width
                    visible: screen.vm.FormTitle !== null
                    text: screen.vm.FormTitle ?? ""
                    font.pixelSize: Units.smallFontSize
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
    component StatusLine: TitleText {
        width: parent.width
        text: screen.vm.StatusText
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

            TitleText {
                anchors.verticalCenter: parent.verticalCenter
                text: field.row.Label
            }

            Badge {
                objectName: "stateBadge"
                anchors.verticalCenter: parent.verticalCenter
                color: field.row.BadgeBrush
                text: field.row.StateText
            }
        }

        BodyText {
            objectName: "hint"
            width: field.width
            visible: field.row.ShowHint
            text: field.row.Hint
            color: Theme.WarningBrush
            font.pixelSize: Units.smallFontSize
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
