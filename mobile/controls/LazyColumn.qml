pragma ComponentBehavior: Bound
import QtQuick

// The rows of a model, one under the other, inside a page's flick: only the rows near the part of
// the column that the page shows are made, and rows that scroll away are reused for others. The
// column is as tall as all of its rows (those not made yet by the list's estimate), so the page
// keeps its one scroll and the inner list never takes input.
Item {
    id: column

    // The page's flick; its viewport decides which rows are made.
    required property Flickable flick
    property alias model: list.model
    property alias delegate: list.delegate
    property alias spacing: list.spacing
    // Rows that scroll away are kept for others; a list whose rows are objects that a reload
    // deletes turns this off, since a kept row's bindings would still read its deleted object.
    property alias reuseItems: list.reuseItems

    implicitHeight: list.contentHeight

    // The list covers the part of the column inside the viewport and scrolls by the same amount,
    // so every row sits where it would in a plain column.
    function place() {
        const top = column.mapToItem(column.flick.contentItem, 0, 0).y;
        const shownTop = Math.max(0, Math.min(column.height, column.flick.contentY - top));
        const shownBottom = Math.max(shownTop, Math.min(column.height, column.flick.contentY + column.flick.height - top));
        list.y = shownTop;
        list.height = shownBottom - shownTop;
        if (list.contentY !== list.originY + shownTop)
            list.contentY = list.originY + shownTop;
    }

    onYChanged: place()
    onHeightChanged: place()

    // What moves the column within the viewport: a scroll, a new viewport size, and any change of
    // the content's height above it. The flick is given once, when the column is made.
    Component.onCompleted: {
        flick.contentYChanged.connect(column.place);
        flick.heightChanged.connect(column.place);
        flick.contentHeightChanged.connect(column.place);
        place();
    }

    ListView {
        id: list

        width: column.width
        interactive: false
        reuseItems: true
        // No current row: a current delegate would be kept past its row's removal.
        currentIndex: -1
        // The list's own moves (a reset, a correction of its estimate) are put back in step.
        onContentYChanged: column.place()
        onOriginYChanged: column.place()
    }

    PromptRemovals {
        view: list
    }
}
