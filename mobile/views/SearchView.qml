pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Controls.Universal
import Brenvik.Mobile

// The entity search: a search box whose terms become chips, category chips, sort and filters, the
// location card of the distance sort, the status line, the results and a load-more button.
Item {
    id: screen

    required property SearchViewModel vm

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

                TextField {
                    objectName: "searchBox"
                    Layout.fillWidth: true
                    text: screen.vm.SearchText
                    placeholderText: SearchViewTexts.SearchPrompt
                    onTextEdited: screen.vm.SearchText = text
                    onAccepted: screen.vm.AddSearchTermCommand.execute()
                }

                IconButton {
                    objectName: "refreshButton"
                    glyph: Glyphs.Search
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 6
                    bottomPadding: 6
                    ToolTip.text: SearchViewTexts.RefreshTip
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: screen.vm.RefreshCommand.execute()
                }
            }

            Flow {
                objectName: "termChips"
                Layout.fillWidth: true
                spacing: 6
                visible: screen.vm.HasSearchTerms

                Repeater {
                    model: screen.vm.SearchTerms

                    // Removes its term and searches again; never holds a checked state or focus.
                    delegate: ChipButton {
                        id: termChip

                        required property string row

                        objectName: "termChip"
                        text: termChip.row
                        checkable: false
                        activeFocusOnTab: false
                        // Qt.NoFocus, which qmllint of Qt 6.4 cannot resolve in a binding.
                        Component.onCompleted: termChip.focusPolicy = 0
                        onClicked: screen.vm.RemoveSearchTermCommand.execute(termChip.row)

                        contentItem: Row {
                            spacing: 6

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: termChip.text
                                font: termChip.font
                                color: termChip.textColor
                                textFormat: Text.PlainText
                            }

                            Shape {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 10
                                height: 10
                                layer.enabled: true
                                layer.samples: 4

                                ShapePath {
                                    strokeColor: termChip.textColor
                                    strokeWidth: 1.6
                                    fillColor: "transparent"
                                    capStyle: ShapePath.RoundCap

                                    PathSvg {
                                        path: Glyphs.Close
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Flow {
                objectName: "categoryChips"
                Layout.fillWidth: true
                spacing: 6

                // A radio chip: pressed while checked it stays checked; only choosing a category
                // unchecks it, through the view model.
                RadioChip {
                    objectName: "allCategoriesChip"
                    text: SearchViewTexts.AllCategoriesLabel
                    checked: screen.vm.AllCategories.IsSelected
                    onToggled: screen.vm.AllCategories.IsSelected = checked
                }

                Repeater {
                    model: screen.vm.CategoryChips

                    // Shows the chip's selection and writes a press into it; the view model
                    // decides what stays selected.
                    delegate: ChipButton {
                        id: categoryChip

                        required property CategoryFilterViewModel modelData

                        objectName: "categoryChip"
                        text: categoryChip.modelData.Name
                        checkable: false
                        checked: categoryChip.modelData.IsSelected
                        onClicked: categoryChip.modelData.IsSelected = !categoryChip.modelData.IsSelected
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                TextComboBox {
                    objectName: "sortBox"
                    model: screen.vm.SortOptions
                    currentIndex: screen.vm.SortIndex
                    onActivated: index => screen.vm.SortIndex = index
                }

                TextCheckBox {
                    objectName: "firstFilterBox"
                    Layout.leftMargin: 8
                    text: SearchViewTexts.FirstFilterLabel
                    checked: screen.vm.FirstFilterFlag
                    onToggled: screen.vm.FirstFilterFlag = checked
                }

                TextCheckBox {
                    objectName: "secondFilterBox"
                    Layout.leftMargin: 4
                    text: SearchViewTexts.FollowedMark
                    checked: screen.vm.SecondFilterFlag
                    onToggled: screen.vm.SecondFilterFlag = checked
                }

                Item {
                    Layout.fillWidth: true
                }
            }

            Card {
                objectName: "locationCard"
                Layout.fillWidth: true
                padding: 10
                visible: screen.vm.IsDistanceSort

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 6

                    MutedText {
                        objectName: "locationLabel"
                        Layout.fillWidth: true
                        text: screen.vm.LocationOverrideLabel
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6

                        TextField {
                            objectName: "locationBox"
                            Layout.fillWidth: true
                            text: screen.vm.LocationOverride
                            placeholderText: SearchViewTexts.LocationPrompt
                            onTextEdited: screen.vm.LocationOverride = text
                            onAccepted: screen.vm.ApplyLocationOverrideCommand.execute()
                        }

                        TextButton {
                            objectName: "applyButton"
                            text: SearchViewTexts.ApplyLabel
                            font.pixelSize: 12
                            onClicked: screen.vm.ApplyLocationOverrideCommand.execute()
                        }
                    }

                    TextButton {
                        objectName: "clearButton"
                        text: SearchViewTexts.ClearLabel
                        font.pixelSize: 12
                        onClicked: screen.vm.ClearLocationOverrideCommand.execute()
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                MutedText {
                    objectName: "status"
                    Layout.fillWidth: true
                    text: screen.vm.StatusText
                }

                TextButton {
                    objectName: "serverActionButton"
                    text: SearchViewTexts.ServerActionLabel
                    font.pixelSize: 12
                    onClicked: screen.vm.ServerActionCommand.execute()
                }
            }

            ProgressBar {
                objectName: "busyBar"
                Layout.fillWidth: true
                indeterminate: true
                visible: screen.vm.IsBusy
            }
        }

        PlainList {
            id: results

            objectName: "results"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.vm.Items
            reuseItems: true

            delegate: ResultCard {}
        }

        TextButton {
            objectName: "loadMoreButton"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 12
            text: SearchViewTexts.LoadMoreLabel
            visible: screen.vm.HasMore
            onClicked: screen.vm.LoadMoreCommand.execute()
        }
    }

    // One result: category and form badges, the followed mark, title, meta and tag lines.
    // Choosing it selects it in the view model, which opens the entity.
    component ResultCard: ItemDelegate {
        id: card

        required property searchResultItem row

        objectName: "resultCard"
        width: ListView.view.width
        padding: 14
        onClicked: screen.vm.SelectedItem = card.row

        background: Rectangle {
            color: card.down ? Qt.darker(Theme.SurfaceBrush, 1.04) : Theme.SurfaceBrush
            radius: 12
        }

        contentItem: Column {
            spacing: 4

            Row {
                spacing: 6

                Badge {
                    objectName: "categoryBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    color: card.row.CategoryBrush
                    text: card.row.CategoryLabel
                }

                Badge {
                    objectName: "formBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#047857"
                    text: SearchViewTexts.FormBadge
                    visible: card.row.HasForm
                }

                Text {
                    objectName: "followedMark"
                    anchors.verticalCenter: parent.verticalCenter
                    text: SearchViewTexts.FollowedMark
                    textFormat: Text.PlainText
                    color: Theme.WarningBrush
                    visible: card.row.IsFollowed
                }
            }

            Label {
                objectName: "resultTitle"
                width: parent.width
                text: card.row.Title
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }

            MutedText {
                objectName: "resultMeta"
                width: parent.width
                text: card.row.MetaLine
            }

            Label {
                objectName: "resultTags"
                width: parent.width
                text: card.row.TagLine
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.WarningBrush
                wrapMode: Text.Wrap
                visible: card.row.HasTagList
            }
        }
    }
}
