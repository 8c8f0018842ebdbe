import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// A tile on the phone (default look): the symbol, or the run state while a run is
// out or just finished; dimmed and inert while the link is down.
Item {
    id: tile

    property string faceIcon: ""
    property color accent: OV.teal
    property string runState: "default"
    property bool offline: false
    property bool requiresConfirmation: false
    signal tapped()

    readonly property string state_: offline ? "disabled" : runState
    readonly property color shownAccent: offline ? Qt.rgba(1, 1, 1, 0.3) : accent
    readonly property color resultColor: state_ === "success" ? OV.green
                                        : state_ === "failed" ? OV.red
                                        : "transparent"
    property bool pressed: touch.pressed && !offline

    opacity: offline ? 0.55 : 1
    scale: pressed ? 0.96 : 1
    Behavior on scale { NumberAnimation { duration: 90 } }
    Behavior on opacity { NumberAnimation { duration: 180 } }

    DropShadow {
        anchors.fill: face
        source: face
        visible: !tile.offline
        verticalOffset: 4
        radius: 10
        samples: 21
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: Math.min(44, width / 2)
        color: "#1C1C1E"
        border.color: tile.resultColor.a > 0 ? tile.resultColor : Qt.rgba(1, 1, 1, 0.05)
        border.width: tile.resultColor.a > 0 ? 3 : 1
        Behavior on border.color { ColorAnimation { duration: 180 } }

        LinearGradient {
            anchors.fill: parent
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            source: Rectangle { width: face.width; height: face.height; radius: face.radius }
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.08) }
                GradientStop { position: 1; color: "transparent" }
            }
        }

        Spinner {
            anchors.centerIn: parent
            visible: tile.state_ === "running"
            width: tile.width * 0.4
            height: width
            color: tile.shownAccent
        }

        MaterialIcon {
            anchors.centerIn: parent
            visible: tile.state_ !== "running"
            glyph: tile.state_ === "success" ? "check" : tile.state_ === "failed" ? "close" : ""
            name: tile.faceIcon
            size: tile.width * (tile.state_ === "success" || tile.state_ === "failed" ? 0.6 : 0.5)
            color: tile.shownAccent
        }
    }

    Rectangle {
        visible: tile.requiresConfirmation && tile.state_ !== "running"
        width: 18
        height: 18
        radius: 9
        color: Qt.rgba(1, 1, 1, 0.1)
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        MaterialIcon {
            anchors.centerIn: parent
            glyph: "lock"
            size: 11
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: !tile.offline
        onClicked: tile.tapped()
    }
}
