pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A rounded panel on the surface colour.
Pane {
    padding: 14

    background: Rectangle {
        color: Theme.SurfaceBrush
        radius: 12
    }
}
