pragma ComponentBehavior: Bound
import QtQuick.Layouts
import Brenvik.Mobile

// Below a list page's rows while the server has more: appends the next page.
CommandButton {
    id: button

    required property ListPageViewModel page

    objectName: "loadMoreButton"
    Layout.fillWidth: true
    Layout.topMargin: 4
    Layout.bottomMargin: 12
    text: ListPageTexts.LoadMoreLabel
    visible: button.page.HasMore
    command: button.page.LoadMoreCommand
}
