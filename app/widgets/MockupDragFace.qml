import QtQuick
import Orvane

// The copy of a tile's face that follows the pointer while the tile is dragged
// between slots; slots accept it as an "orvane/tile" drag carrying its tile id.
Item {
    id: face

    property string tileId: ""
    property string faceIcon: ""
    property color accent: OV.teal
    property color base: "white"
    property bool dragging: false

    visible: dragging
    opacity: 0.7
    Drag.active: dragging
    Drag.keys: ["orvane/tile"]
    Drag.dragType: Drag.Internal

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Qt.rgba(face.base.r, face.base.g, face.base.b, 0.3)
        border.color: "white"
        border.width: 2
        MaterialIcon {
            anchors.centerIn: parent
            name: face.faceIcon
            size: face.width * 0.5
            color: face.accent
        }
    }
}
