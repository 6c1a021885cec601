pragma ComponentBehavior: Bound
import QtQml

// Makes a list or grid take its model's removals at once instead of at its next layout. Rows that
// are objects are deleted soon after their removal, and a delegate still bound to one would read
// it deleted. Connected after the view's own model connection, so the view knows of the removal.
QtObject {
    id: removals

    // A ListView or GridView, whose common type QML does not name.
    required property var view
    property var watched: null

    function watch() {
        if (watched !== null)
            watched.rowsRemoved.disconnect(removals.relayout);
        watched = view.model && view.model.rowsRemoved ? view.model : null;
        if (watched !== null)
            watched.rowsRemoved.connect(removals.relayout);
    }
    function relayout() {
        view.forceLayout();
    }

    Component.onCompleted: {
        view.modelChanged.connect(removals.watch);
        watch();
    }
}
