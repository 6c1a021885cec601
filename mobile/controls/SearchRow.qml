pragma ComponentBehavior: Bound
import QtQuick.Layouts
import Brenvik.Mobile

// The search box of a list page with the search button beside it. The box shows the page's search
// text and writes each edit back; Enter runs `acceptCommand`, the button the page's refresh.
RowLayout {
    id: row

    required property ListPageViewModel page
    property string watermark
    property Command acceptCommand: row.page.RefreshCommand
    property alias buttonName: button.objectName

    spacing: 6

    WatermarkField {
        objectName: "searchBox"
        Layout.fillWidth: true
        watermark: row.watermark
        text: row.page.SearchText
        onTextEdited: row.page.SearchText = text
        onAccepted: row.acceptCommand.execute()
    }

    IconButton {
        id: button

        objectName: "refreshButton"
        glyph: Glyphs.Search
        leftPadding: 10
        rightPadding: 10
        topPadding: 6
        bottomPadding: 6
        command: row.page.RefreshCommand

        TextToolTip {
            objectName: "refreshTip"
            text: ListPageTexts.RefreshTip
            visible: button.hovered
        }
    }
}
