import QtQuick

// Makes its content the first time it is visible, so that content hidden at start costs nothing
// before the first frame. Content made here fills the item's width; the item takes its height.
// (A Loader cannot make a component of a file with bound components in Qt 6.4.)
Item {
    id: host

    property Component content: null
    property Item item: null

    function make() {
        if (host.visible && host.item === null && host.content !== null)
            host.item = host.content.createObject(host, { width: Qt.binding(() => host.width) }) as Item;
    }

    implicitHeight: host.item !== null ? host.item.implicitHeight : 0
    onVisibleChanged: host.make()
    Component.onCompleted: host.make()
}
