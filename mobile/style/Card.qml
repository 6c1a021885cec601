pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A rounded panel on the surface colour.
Pane {
    padding: Units.cardPadding

    background: Rectangle {
        color: Theme.SurfaceBrush
        radius: Units.cardRadius
    }
}
