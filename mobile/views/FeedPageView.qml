pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Universal
import Brenvik.Mobile

// The feed: search and filters over a paged list of item cards; a card opens its item page.
Item {
    id: screen

    required property FeedPageViewModel vm

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                WatermarkField {
                    objectName: "searchBox"
                    Layout.fillWidth: true
                    watermark: FeedPageTexts.SearchWatermark
                    text: screen.vm.SearchText
                    onTextEdited: screen.vm.SearchText = text
                    onAccepted: screen.vm.RefreshCommand.execute()
                }

                IconButton {
                    id: refresh

                    objectName: "refreshButton"
                    glyph: Glyphs.Search
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 6
                    bottomPadding: 6
                    enabled: screen.vm.RefreshCommand.canExecute
                    onClicked: screen.vm.RefreshCommand.execute()

                    TextToolTip {
                        objectName: "refreshTip"
                        text: FeedPageTexts.RefreshTip
                        visible: refresh.hovered
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                TextComboBox {
                    objectName: "voteFilter"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    model: screen.vm.VoteOptions
                    currentIndex: screen.vm.VoteFilterIndex
                    onActivated: index => screen.vm.VoteFilterIndex = index
                }

                OptionComboBox {
                    objectName: "categoryFilter"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    model: screen.vm.Categories
                    selected: screen.vm.SelectedCategory
                    onPicked: entry => screen.vm.SelectedCategory = entry
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                TextComboBox {
                    objectName: "sortChoice"
                    Layout.fillWidth: true
                    model: screen.vm.SortOptions
                    currentIndex: screen.vm.SortIndex
                    onActivated: index => screen.vm.SortIndex = index
                }

                TextCheckBox {
                    objectName: "includeFlag"
                    text: FeedPageTexts.IncludeLabel
                    checked: screen.vm.IncludeFlag
                    onToggled: screen.vm.IncludeFlag = checked
                }
            }

            MutedText {
                objectName: "status"
                Layout.fillWidth: true
                text: screen.vm.StatusText
            }

            ProgressBar {
                objectName: "busyBar"
                Layout.fillWidth: true
                indeterminate: true
                visible: screen.vm.IsBusy
            }
        }

        PlainList {
            id: list

            objectName: "items"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.vm.Items
            reuseItems: true

            delegate: AbstractButton {
                id: card

                required property feedItemRow row

                objectName: "feedCard"
                width: ListView.view.width
                implicitHeight: content.implicitHeight + 28
                hoverEnabled: true
                onClicked: screen.vm.SelectedItem = card.row

                background: Rectangle {
                    color: Theme.SurfaceBrush
                    radius: 12
                    border.width: 1
                    border.color: card.down || card.hovered ? Theme.AccentBrush : Theme.SurfaceBrush
                }

                // A child, not the content item: the badges' line aligns on the score badge.
                Column {
                    id: content

                    x: 14
                    y: 14
                    width: card.width - 28
                    spacing: 4

                    Flow {
                        width: parent.width
                        spacing: 6

                        Badge {
                            id: scoreBadge

                            objectName: "scoreBadge"
                            text: card.row.ScoreText
                            color: card.row.ScoreBrush
                        }
                        Badge {
                            objectName: "downvotedBadge"
                            text: FeedPageTexts.DownvotedBadge
                            color: "#B91C1C"
                            visible: card.row.IsDownvoted
                        }
                        Badge {
                            objectName: "bodyBadge"
                            text: FeedPageTexts.BodyBadge
                            color: "#4F46E5"
                            visible: card.row.HasBody
                        }
                        Text {
                            objectName: "upvotedMarker"
                            height: scoreBadge.height
                            text: FeedPageTexts.UpvotedMarker
                            font.pixelSize: 14
                            verticalAlignment: Text.AlignVCenter
                            textFormat: Text.PlainText
                            color: Theme.WarningBrush
                            visible: card.row.IsUpvoted
                        }
                        MutedText {
                            objectName: "tags"
                            width: Math.min(implicitWidth, parent.width)
                            height: scoreBadge.height
                            text: card.row.TagsText
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                    Label {
                        objectName: "name"
                        width: parent.width
                        text: card.row.Name
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                    }
                    MutedText {
                        objectName: "meta"
                        width: parent.width
                        text: card.row.MetaLine
                    }
                    Label {
                        objectName: "stats"
                        width: parent.width
                        text: card.row.StatsLine
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        visible: card.row.HasStats
                    }
                    Label {
                        objectName: "preview"
                        width: parent.width
                        text: card.row.PreviewText
                        textFormat: Text.PlainText
                        color: Theme.AccentBrush
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        visible: card.row.HasBody
                    }
                }
            }
        }

        TextButton {
            objectName: "loadMoreButton"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 12
            text: FeedPageTexts.LoadMoreLabel
            visible: screen.vm.HasMore
            enabled: screen.vm.LoadMoreCommand.canExecute
            onClicked: screen.vm.LoadMoreCommand.execute()
        }
    }
}
