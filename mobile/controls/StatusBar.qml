pragma ComponentBehavior: Bound
import QtQuick.Layouts
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A list page's status line, with the server action beside it where the page has one, and the
// busy bar below while a refresh runs.
ColumnLayout {
    id: bar

    required property ListPageViewModel page
    // Runs the server-side action; none shows no button.
    property Command serverAction: null
    property alias statusName: status.objectName

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        MutedText {
            id: status

            objectName: "status"
            Layout.fillWidth: true
            text: bar.page.StatusText
        }

        TextButton {
            objectName: "serverActionButton"
            visible: bar.serverAction !== null
            text: ListPageTexts.ServerActionLabel
            font.pixelSize: Units.smallFontSize
            enabled: bar.serverAction !== null && bar.serverAction.canExecute
            onClicked: bar.serverAction.execute()
        }
    }

    ProgressBar {
        objectName: "busyBar"
        Layout.fillWidth: true
        indeterminate: true
        visible: bar.page.IsBusy
    }
}
