pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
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

            SearchRow {
                Layout.fillWidth: true
                page: screen.vm
                watermark: FeedPageTexts.SearchWatermark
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

            StatusBar {
                Layout.fillWidth: true
                page: screen.vm
            }
        }

        PlainList {
            id: list

            objectName: "items"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.vm.Items
            reuseItems: true

            delegate: ResultCard {
                id: card

                required property feedItemRow row

                objectName: "feedCard"
                width: ListView.view.width
                title: card.row.Name
                titleName: "name"
                meta: card.row.MetaLine
                metaName: "meta"
                accent: card.row.PreviewText
                accentName: "preview"
                hasAccent: card.row.HasBody
                onClicked: screen.vm.SelectedItem = card.row

                Badge {
                    id: scoreBadge

                    objectName: "scoreBadge"
                    text: card.row.ScoreText
                    color: card.row.ScoreBrush
                }
                Badge {
                    objectName: "downvotedBadge"
                    text: FeedPageTexts.DownvotedBadge
                    color: Theme.DownvotedBrush
                    visible: card.row.IsDownvoted
                }
                Badge {
                    objectName: "bodyBadge"
                    text: FeedPageTexts.BodyBadge
                    color: Theme.PrimaryBrush
                    visible: card.row.HasBody
                }
                MarkText {
                    objectName: "upvotedMarker"
                    height: scoreBadge.height
                    text: FeedPageTexts.UpvotedMarker
                    font.pixelSize: Units.mediumFontSize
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

                details: TitleText {
                    objectName: "stats"
                    width: parent.width
                    text: card.row.StatsLine
                    font.pixelSize: Units.smallFontSize
                    visible: card.row.HasStats
                }
            }
        }

        LoadMoreButton {
            page: screen.vm
        }
    }
}
