pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Universal
import Brenvik.Mobile

// The frame around every page: the top bar, the update banner, the section tabs, the current
// page, and the update prompt over all of them.
Rectangle {
    id: root

    required property ShellViewModel vm

    // The update banner and the prompt's download button: hide the prompt, then open the update
    // address when it is one the app may open.
    function onUpdateButtonClick() {
        root.vm.HideUpdateBanner()
        AddressOpener.openUpdate(root, root.vm.UpdateUrl)
    }

    Universal.theme: Theme.IsDark ? Universal.Dark : Universal.Light
    color: Theme.PageBackgroundBrush

    // White text on a bar of its own colour; shows a light veil under the pointer.
    component BarButton: CommandButton {
        id: barButton

        textColor: Theme.OnFillBrush
        background: Rectangle {
            implicitWidth: 32
            implicitHeight: 32
            radius: Units.buttonRadius
            color: barButton.down ? Theme.BarButtonPressedBrush
                                  : barButton.hovered ? Theme.BarButtonHoverBrush : Theme.BarButtonBrush
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "topBar"
            Layout.fillWidth: true
            // As high with the bar's buttons hidden as with them shown, so pages do not jump.
            implicitHeight: Math.max(topRow.implicitHeight, backButton.implicitHeight) + 20
            color: Theme.BarBrush

            RowLayout {
                id: topRow

                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 0

                BarButton {
                    id: backButton

                    objectName: "backButton"
                    text: MainViewTexts.BackLabel
                    visible: root.vm.CanGoBack
                    command: root.vm.GoBackCommand
                }

                TitleText {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    text: root.vm.Title
                    color: Theme.OnFillBrush
                    font.pixelSize: Units.titleFontSize
                    wrapMode: Text.NoWrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                BarButton {
                    objectName: "accountButton"
                    text: MainViewTexts.AccountLabel
                    font.pixelSize: Units.smallFontSize
                    visible: root.vm.CanOpenAccount
                    command: root.vm.OpenAccountCommand
                }
            }
        }

        // Made when first shown, as the prompt is: neither is there before the first frame.
        LazyContent {
            objectName: "updateBanner"
            Layout.fillWidth: true
            visible: root.vm.HasUpdate

            content: Component {
                BlueButton {
                    text: root.vm.UpdateText
                    font.pixelSize: Units.bodyFontSize
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 9
                    bottomPadding: 9
                    onClicked: root.onUpdateButtonClick()
                }
            }
        }

        Item {
            id: tabs

            // The five tabs share the width in these proportions; each but the first keeps 5 to
            // its left inside its share.
            readonly property list<real> weights: [1, 1.05, 0.8, 1.05, 0.8]
            readonly property list<real> starts: [0, 1, 2.05, 2.85, 3.9]
            readonly property real unit: tabs.width / 4.7

            objectName: "sectionTabs"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 8
            implicitHeight: startTab.implicitHeight
            visible: root.vm.IsTopLevelPage

            component Tab: SectionTab {
                required property int index

                x: tabs.starts[index] * tabs.unit + (index > 0 ? 5 : 0)
                width: tabs.weights[index] * tabs.unit - (index > 0 ? 5 : 0)
                height: tabs.height
                leftPadding: 4
                rightPadding: 4
                topPadding: 6
                bottomPadding: 6
                ToolTip.visible: ToolTip.text.length > 0 && hovered
                ToolTip.delay: Units.toolTipDelay
            }

            Tab {
                id: startTab

                objectName: "startTab"
                index: 0
                text: MainViewTexts.StartTab
                checked: root.vm.IsStartPage
                command: root.vm.ShowStartCommand
            }
            Tab {
                objectName: "searchTab"
                index: 1
                text: MainViewTexts.SearchTab
                checked: root.vm.IsSearchPage
                command: root.vm.ShowSearchCommand
            }
            Tab {
                objectName: "feedTab"
                index: 2
                text: MainViewTexts.FeedTab
                checked: root.vm.IsFeedPage
                command: root.vm.ShowFeedCommand
            }
            Tab {
                objectName: "browseTab"
                index: 3
                text: MainViewTexts.BrowseTab
                ToolTip.text: MainViewTexts.BrowseTip
                checked: root.vm.IsBrowsePage
                command: root.vm.ShowBrowseCommand
            }
            Tab {
                objectName: "altBrowseTab"
                index: 4
                text: MainViewTexts.AltBrowseTab
                ToolTip.text: MainViewTexts.AltBrowseTip
                checked: root.vm.IsAltBrowsePage
                command: root.vm.ShowAltBrowseCommand
            }
        }

        // Keeps the page's place while the page itself is hidden under the prompt.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PageHost {
                objectName: "pageHost"
                anchors.fill: parent
                page: root.vm.CurrentPage
                visible: !root.vm.ShowUpdatePrompt
            }
        }
    }

    // Made from its own file when first shown, so that its types load only then.
    Loader {
        id: updatePrompt

        function make() {
            if (updatePrompt.visible && updatePrompt.status === Loader.Null)
                updatePrompt.setSource("UpdatePromptView.qml", { view: root });
        }

        objectName: "updatePrompt"
        anchors.fill: parent
        visible: root.vm.ShowUpdatePrompt
        onVisibleChanged: updatePrompt.make()
        Component.onCompleted: updatePrompt.make()
    }
}
