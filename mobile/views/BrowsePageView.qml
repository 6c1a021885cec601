pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Universal // qmllint disable unused-imports
import Brenvik.Mobile

// The browse page of either mode: search, choice lists, filter switches, the tag panel, the
// location card of the distance sort, the status line, then the group cards or the map, with
// load-more below both.
Item {
    id: screen

    required property BrowsePageViewModel vm

    // A switch between list and map: it does not toggle itself; `checked` follows the view
    // model's flag and a press only runs the command.
    component ModeSwitch: CommandButton {
        checkable: false
        font.pixelSize: Units.smallFontSize
        leftPadding: 10
        rightPadding: 10
        topPadding: 3
        bottomPadding: 3
    }

    // Two choices share a row's width equally.
    component Choice: OptionComboBox {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
    }

    component SortChoice: TextComboBox {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        model: screen.vm.SortOptions
        currentIndex: screen.vm.SortIndex
        onActivated: index => screen.vm.SortIndex = index
    }

    component SmallButton: CommandButton {
        font.pixelSize: Units.smallFontSize
    }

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
                watermark: screen.vm.ModeText
                buttonName: "searchButton"
            }

            RowLayout {
                Layout.fillWidth: true
                visible: screen.vm.IsPrimary
                spacing: 6

                Choice {
                    objectName: "facetCombo"
                    model: screen.vm.Facets
                    selected: screen.vm.Facet
                    onPicked: entry => screen.vm.Facet = entry
                }

                Choice {
                    objectName: "topicCombo"
                    model: screen.vm.Topics
                    selected: screen.vm.Topic
                    onPicked: entry => screen.vm.Topic = entry
                }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: screen.vm.IsPrimary
                spacing: 6

                Choice {
                    objectName: "categoryCombo"
                    model: screen.vm.Categories
                    selected: screen.vm.SelectedCategory
                    onPicked: entry => screen.vm.SelectedCategory = entry
                }

                SortChoice {
                    objectName: "sortCombo"
                }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: screen.vm.IsSecondary
                spacing: 6

                Choice {
                    objectName: "secondaryTopicCombo"
                    model: screen.vm.Topics
                    selected: screen.vm.Topic
                    onPicked: entry => screen.vm.Topic = entry
                }

                SortChoice {
                    objectName: "secondarySortCombo"
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: 8

                TextCheckBox {
                    objectName: "myTagsBox"
                    text: screen.vm.TagSummary
                    checked: screen.vm.UseMyTags
                    onToggled: screen.vm.UseMyTags = checked
                }

                TextCheckBox {
                    objectName: "secondFilterBox"
                    text: BrowsePageTexts.FollowedMark
                    checked: screen.vm.SecondFilterFlag
                    onToggled: screen.vm.SecondFilterFlag = checked
                }

                SmallButton {
                    objectName: "tagPanelButton"
                    text: BrowsePageTexts.TagPanelLabel
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 3
                    bottomPadding: 3
                    command: screen.vm.ToggleFilterPanelCommand
                }

                Row {
                    objectName: "modeSwitch"
                    visible: screen.vm.IsPrimary
                    spacing: 4

                    ModeSwitch {
                        objectName: "listToggle"
                        text: BrowsePageTexts.ListLabel
                        checked: !screen.vm.IsMapView
                        command: screen.vm.ShowListCommand
                    }

                    ModeSwitch {
                        objectName: "mapToggle"
                        text: BrowsePageTexts.MapLabel
                        checked: screen.vm.IsMapView
                        command: screen.vm.ShowMapCommand
                    }
                }
            }

            Card {
                objectName: "tagPanel"
                Layout.fillWidth: true
                visible: screen.vm.IsFilterPanelOpen

                Column {
                    width: parent.width
                    spacing: 6

                    MutedText {
                        width: parent.width
                        text: BrowsePageTexts.TagPanelNote
                    }

                    // As many tags to a line as fit at 150 or more each; the boxes are made as
                    // they come into view (not reused: their rows are objects that a reload
                    // deletes), and a long list scrolls in a third of the screen.
                    GridView {
                        id: tagGrid

                        readonly property int columns: Math.max(1, Math.floor(width / 150))

                        objectName: "tagGrid"
                        width: parent.width
                        height: Math.min(contentHeight, screen.height / 3)
                        cellWidth: width / columns
                        cellHeight: tagBoxSize.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        interactive: contentHeight > height
                        model: screen.vm.SelectableTags

                        PromptRemovals {
                            view: tagGrid
                        }

                        delegate: TextCheckBox {
                            id: tagBox

                            objectName: "tagBox"
                            required property SelectableOption row

                            width: tagGrid.cellWidth
                            text: tagBox.row.Name
                            checked: tagBox.row.IsSelected
                            onToggled: tagBox.row.IsSelected = tagBox.checked
                        }
                    }

                    // The height of one tag box, for the lines of the grid.
                    TextCheckBox {
                        id: tagBoxSize

                        visible: false
                        text: BrowsePageTexts.FollowedMark
                    }
                }
            }

            LocationOverrideCard {
                Layout.fillWidth: true
                visible: screen.vm.IsDistanceSort
                label: screen.vm.LocationOverrideLabel
                location: screen.vm.LocationOverride
                onEdited: text => screen.vm.LocationOverride = text
                applyCommand: screen.vm.ApplyLocationOverrideCommand
                applyName: "applyLocationButton"
                clearCommand: screen.vm.ClearLocationOverrideCommand
                clearName: "clearLocationButton"
            }

            StatusBar {
                Layout.fillWidth: true
                page: screen.vm
                statusName: "statusText"
                serverAction: screen.vm.ServerActionCommand
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Rectangle {
                id: mapBorder

                objectName: "mapBorder"
                anchors.fill: parent
                anchors.bottomMargin: 12
                visible: screen.vm.IsMapView
                radius: Units.cardRadius
                color: Theme.SurfaceBrush

                MapWebView {
                    objectName: "mapView"
                    anchors.fill: parent
                    vm: screen.vm
                }

                // Qt Quick clips to rectangles only: a ring in the page colour covers the map's
                // corners outside the radius (at least radius * (sqrt(2) - 1) wide), and a thin
                // line draws the border.
                Rectangle {
                    readonly property real ring: 6

                    anchors.fill: parent
                    anchors.margins: -ring
                    radius: mapBorder.radius + ring
                    color: "transparent"
                    border.width: ring
                    border.color: Theme.PageBackgroundBrush
                }

                Rectangle {
                    anchors.fill: parent
                    radius: mapBorder.radius
                    color: "transparent"
                    border.width: 1
                    border.color: screen.Universal.baseLowColor
                }
            }

            PlainList {
                objectName: "groupList"
                anchors.fill: parent
                visible: !screen.vm.IsMapView
                reuseItems: true
                model: screen.vm.Items

                delegate: ResultCard {
                    id: card

                    required property browseItemRow row

                    width: ListView.view.width
                    title: card.row.Title
                    titleName: "title"
                    meta: card.row.MetaLine
                    metaName: "metaLine"
                    accent: card.row.Topics
                    accentName: "topicLine"
                    accentBold: true
                    hasAccent: card.row.HasTags
                    onClicked: screen.vm.SelectedItem = card.row

                    Badge {
                        id: groupBadge

                        objectName: "groupBadge"
                        text: card.row.GroupName
                        color: card.row.BadgeBrush
                    }

                    Badge {
                        objectName: "subtitleBadge"
                        visible: card.row.HasSubtitle
                        text: card.row.Subtitle
                        color: Theme.NeutralBadgeBrush
                    }

                    Badge {
                        objectName: "progressBadge"
                        visible: card.row.HasProgress
                        text: card.row.ProgressText
                        color: card.row.LevelBrush
                    }

                    MarkText {
                        objectName: "followedMark"
                        height: groupBadge.height
                        visible: card.row.IsFollowed
                        text: BrowsePageTexts.FollowedMark
                        font.pixelSize: Units.mediumFontSize
                    }

                    details: MutedText {
                        objectName: "countText"
                        width: parent.width
                        visible: card.row.HasCount
                        text: card.row.CountText
                    }
                }
            }
        }

        LoadMoreButton {
            page: screen.vm
        }
    }
}
