pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import QtQuick.Shapes

// A stroked line glyph: path data on a 24 x 24 canvas, shown at 16 x 16 with round caps and joins.
// Inside a button its colour is the button's text colour (IconButton does that).
Item {
    id: glyph

    required property string pathData
    property color color: Universal.foreground

    implicitWidth: 16
    implicitHeight: 16

    Shape {
        width: 24
        height: 24
        scale: glyph.width / 24
        transformOrigin: Item.TopLeft
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: glyph.color
            strokeWidth: 2.2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin

            PathSvg {
                path: glyph.pathData
            }
        }
    }
}
