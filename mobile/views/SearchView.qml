pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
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

            SearchRow {
                Layout.fillWidth: true
                page: screen.vm
                watermark: SearchViewTexts.SearchPrompt
                acceptCommand: screen.vm.AddSearchTermCommand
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

                            BodyText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: termChip.text
                                font: termChip.font
                                color: termChip.textColor
                                wrapMode: Text.NoWrap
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

            LocationOverrideCard {
                Layout.fillWidth: true
                visible: screen.vm.IsDistanceSort
                label: screen.vm.LocationOverrideLabel
                labelName: "locationLabel"
                location: screen.vm.LocationOverride
                onEdited: text => screen.vm.LocationOverride = text
                applyCommand: screen.vm.ApplyLocationOverrideCommand
                applyName: "applyButton"
                clearCommand: screen.vm.ClearLocationOverrideCommand
                clearName: "clearButton"
            }

            StatusBar {
                Layout.fillWidth: true
                page: screen.vm
                serverAction: screen.vm.ServerActionCommand
            }
        }

        PlainList {
            id: results

            objectName: "results"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: screen.vm.Items
            reuseItems: true

            // Category and form badges and the followed mark; choosing the card selects its row in
            // the view model, which opens the entity.
            delegate: ResultCard {
                id: card

                required property searchResultItem row

                objectName: "resultCard"
                width: ListView.view.width
                title: card.row.Title
                titleName: "resultTitle"
                meta: card.row.MetaLine
                metaName: "resultMeta"
                accent: card.row.TagLine
                accentName: "resultTags"
                accentColor: Theme.WarningBrush
                hasAccent: card.row.HasTagList
                onClicked: screen.vm.SelectedItem = card.row

                Badge {
                    id: categoryBadge

                    objectName: "categoryBadge"
                    color: card.row.CategoryBrush
                    text: card.row.CategoryLabel
                }

                Badge {
                    objectName: "formBadge"
                    color: Theme.FormBadgeBrush
                    text: SearchViewTexts.FormBadge
                    visible: card.row.HasForm
                }

                MarkText {
                    objectName: "followedMark"
                    height: categoryBadge.height
                    text: SearchViewTexts.FollowedMark
                    visible: card.row.IsFollowed
                }
            }
        }

        LoadMoreButton {
            page: screen.vm
        }
    }
}
