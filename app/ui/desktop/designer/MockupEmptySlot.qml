import QtQuick
import Orvane

// An empty slot of the mock-up: a dark rounded square with a faint plus, turning
// light with a teal border and a larger teal plus while something is dragged over it.
Rectangle {
    id: emptySlot

    property bool dropHover: false
    // What a screen reader calls it ("Add to slot 3").
    property string name: ""
    signal tapped()

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: tapped()

    radius: 24
    color: dropHover ? Qt.rgba(1, 1, 1, 0.1) : "#1C1C1E"
    border.width: dropHover ? 2 : 1
    border.color: dropHover ? OV.teal : Qt.rgba(1, 1, 1, 0.06)
    Behavior on color { ColorAnimation { duration: 150 } }
    Behavior on border.color { ColorAnimation { duration: 150 } }

    MaterialIcon {
        anchors.centerIn: parent
        glyph: "add"
        size: emptySlot.dropHover ? 30 : 18
        color: emptySlot.dropHover ? OV.teal : Qt.rgba(1, 1, 1, 0.4) // an icon: 3:1 on the slot
        Behavior on size { NumberAnimation { duration: 150 } }
        Behavior on color { ColorAnimation { duration: 150 } }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: emptySlot.tapped()
    }
}
