pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// One feed item: score and vote, title, actions, the user's note, the details, the summary and
// the related entities, each of which opens its entity page.
ScrollView {
    id: screen

    required property ItemDetailViewModel vm
    ScreenCallbacks.viewModel: screen.vm

    // Server text that the user may select and copy.
    component ServerText: SelectableText {
        font.pixelSize: Units.bodyFontSize
    }

    padding: Units.screenPadding
    contentWidth: availableWidth

    Column {
        width: screen.availableWidth
        spacing: 10

        Flow {
            width: parent.width
            spacing: 6

            Badge {
                id: scoreBadge

                objectName: "scoreBadge"
                text: screen.vm.ScoreText
                color: screen.vm.ScoreBrush
            }
            Badge {
                objectName: "downvotedBadge"
                text: ItemDetailTexts.DownvotedBadge
                color: Theme.DownvotedBrush
                visible: screen.vm.IsDownvoted
            }
            TitleText {
                objectName: "upvotedLabel"
                height: scoreBadge.height
                text: ItemDetailTexts.UpvotedLabel
                color: Theme.WarningBrush
                verticalAlignment: Text.AlignVCenter
                visible: screen.vm.IsUpvoted
            }
        }

        ServerText {
            objectName: "title"
            width: parent.width
            text: screen.vm.Item.Name
            font.pixelSize: Units.pageTitleFontSize
            font.weight: Font.Bold
        }

        Flow {
            objectName: "actions"
            width: parent.width
            spacing: 6

            CommandButton {
                objectName: "upvoteButton"
                text: screen.vm.UpvoteText
                command: screen.vm.UpvoteCommand
            }
            CommandButton {
                objectName: "downvoteButton"
                text: screen.vm.DownvoteText
                command: screen.vm.DownvoteCommand
            }
            CommandButton {
                objectName: "websiteButton"
                text: ItemDetailTexts.WebsiteLabel
                command: screen.vm.OpenSourceCommand
                visible: screen.vm.HasWebsite
            }
            CommandButton {
                objectName: "linkButton"
                text: ItemDetailTexts.LinkLabel
                command: screen.vm.OpenLinkCommand
                visible: screen.vm.HasLink
            }
            CommandButton {
                objectName: "reloadButton"
                text: ItemDetailTexts.ReloadLabel
                command: screen.vm.ReloadItemCommand
                visible: screen.vm.HasLink
            }
        }

        ProgressBar {
            objectName: "busyBar"
            width: parent.width
            indeterminate: true
            visible: screen.vm.IsBusy
        }

        // Takes no room until it first has a text, then keeps the room of its last text when it
        // empties (a vote clears it), so that a vote moves nothing below it.
        MutedText {
            id: status

            property real keptHeight: 0

            objectName: "status"
            width: parent.width
            text: screen.vm.StatusText
            visible: text.length > 0 || keptHeight > 0
            height: text.length > 0 ? implicitHeight : keptHeight
            onTextChanged: status.keepRoom()
            onImplicitHeightChanged: status.keepRoom()

            function keepRoom() {
                if (text.length > 0)
                    keptHeight = implicitHeight;
            }
        }

        Card {
            objectName: "noteCard"
            width: parent.width

            Column {
                width: parent.width
                spacing: 6

                TitleText {
                    text: ItemDetailTexts.NoteHeading
                }

                ValueTextArea {
                    objectName: "noteBox"
                    width: parent.width
                    height: Math.max(72, implicitHeight)
                    wrapMode: TextEdit.Wrap
                    placeholderText: ItemDetailTexts.NoteWatermark
                    value: screen.vm.NoteText
                    onTextEdited: screen.vm.NoteText = text
                }

                PrimaryCommandButton {
                    objectName: "saveNoteButton"
                    anchors.right: parent.right
                    text: ItemDetailTexts.SaveNoteLabel
                    command: screen.vm.SaveNoteCommand
                }
            }
        }

        Card {
            objectName: "detailsCard"
            width: parent.width
            visible: screen.vm.HasDetails

            Column {
                width: parent.width
                spacing: 6

                TitleText {
                    text: ItemDetailTexts.DetailsHeading
                }

                LazyColumn {
                    width: parent.width
                    flick: screen.contentItem as Flickable
                    model: screen.vm.Details

                    delegate: Row {
                        id: detail

                        required property detailRow row

                        objectName: "detailRow"
                        width: ListView.view.width
                        topPadding: 2
                        bottomPadding: 2

                        MutedText {
                            width: 72
                            text: detail.row.Label
                        }
                        ServerText {
                            width: detail.width - 72
                            text: detail.row.Value
                            font.pixelSize: Units.smallFontSize
                        }
                    }
                }
            }
        }

        Expander {
            objectName: "summary"
            width: parent.width
            title: ItemDetailTexts.SummaryHeading
            visible: screen.vm.HasSummary

            ServerText {
                objectName: "summaryText"
                width: parent.width
                text: screen.vm.Item.Summary
                font.pixelSize: Units.smallFontSize
            }
        }

        TitleText {
            objectName: "relatedSummary"
            width: parent.width
            text: screen.vm.RelatedSummary
        }

        LazyColumn {
            objectName: "relatedList"
            width: parent.width
            flick: screen.contentItem as Flickable
            spacing: 6
            model: screen.vm.Related

            delegate: Button {
                id: related

                required property searchResultItem row

                objectName: "relatedRow"
                width: ListView.view.width
                leftPadding: 10
                rightPadding: 10
                topPadding: 8
                bottomPadding: 8
                onClicked: screen.vm.OpenRelatedCommand.execute(related.row)

                contentItem: Column {
                    spacing: 3

                    Flow {
                        width: parent.width
                        spacing: 6

                        Badge {
                            text: related.row.CategoryLabel
                            color: related.row.CategoryBrush
                        }
                        Badge {
                            objectName: "markedBadge"
                            text: ItemDetailTexts.MarkedBadge
                            color: Theme.NeutralBadgeBrush
                            visible: related.row.IsMarked
                        }
                    }
                    TitleText {
                        width: parent.width
                        text: related.row.Title
                    }
                    MutedText {
                        width: parent.width
                        text: related.row.MetaLine
                    }
                }
            }
        }
    }
}
