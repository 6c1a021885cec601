pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// One group: badges and lines, website and follow, the description, the entries with their
// documents, and the highlights. Mentions of places in the texts open map searches.
ScrollView {
    id: screen

    required property GroupDetailViewModel vm
    ScreenCallbacks.viewModel: screen.vm

    padding: Units.screenPadding
    contentWidth: availableWidth

    Column {
        width: screen.availableWidth
        spacing: 10

        Flow {
            width: parent.width
            spacing: 6

            Badge {
                id: kindBadge

                objectName: "kindBadge"
                color: screen.vm.BadgeBrush
                text: screen.vm.Group.GroupName
            }

            Badge {
                objectName: "progressBadge"
                color: screen.vm.LevelBrush
                text: screen.vm.ProgressText
                visible: screen.vm.HasProgress
            }

            MutedText {
                objectName: "subtitle"
                height: kindBadge.height
                verticalAlignment: Text.AlignVCenter
                text: screen.vm.Group.Subtitle
            }
        }

        SelectableText {
            objectName: "title"
            width: parent.width
            text: screen.vm.Group.Title
            font.pixelSize: Units.pageTitleFontSize
            font.weight: Font.Bold
        }

        TitleText {
            objectName: "infoLine"
            width: parent.width
            text: screen.vm.InfoLine
            font.pixelSize: Units.bodyFontSize
        }

        MutedText {
            objectName: "details"
            width: parent.width
            text: screen.vm.Details
        }

        Flow {
            width: parent.width
            spacing: 6

            PrimaryButton {
                objectName: "websiteButton"
                text: GroupDetailViewTexts.WebsiteLabel
                onClicked: screen.vm.OpenWebsiteCommand.execute()
            }

            // Shows the view model's state and never keeps one of its own: the command flips it.
            TextButton {
                objectName: "followToggle"
                text: GroupDetailViewTexts.FollowLabel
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

        TitleText {
            objectName: "status"
            width: parent.width
            visible: text.length > 0
            text: screen.vm.StatusText
        }

        Card {
            width: parent.width

            LinkTextBlock {
                objectName: "description"
                width: parent.width
                linkText: screen.vm.Description
                linkCommand: screen.vm.OpenUrlCommand
            }
        }

        Card {
            objectName: "entriesCard"
            width: parent.width
            visible: screen.vm.HasEntries

            Column {
                width: parent.width
                spacing: 6

                TitleText {
                    text: GroupDetailViewTexts.EntriesHeading
                }

                LazyColumn {
                    objectName: "entries"
                    width: parent.width
                    flick: screen.contentItem as Flickable
                    reuseItems: false
                    model: screen.vm.Entries

                    delegate: EntryRow {}
                }
            }
        }

        Expander {
            objectName: "highlights"
            width: parent.width
            title: GroupDetailViewTexts.HighlightsHeading
            visible: screen.vm.Highlights.length > 0

            LinkTextBlock {
                objectName: "highlightsText"
                width: parent.width
                linkText: screen.vm.Highlights
                linkCommand: screen.vm.OpenUrlCommand
                font.pixelSize: Units.smallFontSize
            }
        }
    }

    // One entry: its name opens its address; an entry with a document has an expander that
    // loads the document the first time it opens and keeps its open state in the row. Entries
    // are made as they come into view and reused for others.
    component EntryRow: Column {
        id: entry

        required property GroupEntryViewModel row

        objectName: "entry"
        width: ListView.view.width
        spacing: 4
        bottomPadding: 4

        TextButton {
            objectName: "entryButton"
            width: entry.width
            text: entry.row.Name
            textAlignment: Text.AlignLeft
            onClicked: screen.vm.OpenEntryLinkCommand.execute(entry.row)
        }

        Expander {
            objectName: "documentExpander"
            width: entry.width
            title: GroupDetailViewTexts.DocumentHeading
            visible: entry.row.HasDocument
            expanded: entry.row.IsExpanded
            onToggled: expanded => entry.row.IsExpanded = expanded

            MutedText {
                objectName: "entryStatus"
                width: parent.width
                text: entry.row.EntryStatus
                visible: entry.row.EntryStatus.length > 0
            }

            // Made when the entry is first opened, and kept while the entry is.
            LazyContent {
                width: parent.width

                content: Component {
                    RichDocumentPanel {
                        objectName: "document"
                        document: entry.row.Document
                        baseFontSize: Units.bodyFontSize
                        linkCommand: screen.vm.OpenUrlCommand
                    }
                }
            }
        }
    }
}
