import QtQuick
import Orvane

// One key of the phone's keypad: a circle `size` wide (72 at most) with a digit or
// a glyph, or a plain text key (`plain`). Named for screen readers by `accessibleName`.
Item {
    id: key

    property string label: ""
    property string glyph: ""
    property bool plain: false
    property string accessibleName: label
    property real size: 72
    signal tapped()

    implicitWidth: size
    implicitHeight: size

    activeFocusOnTab: true
    Keys.onReturnPressed: key.tapped()
    Keys.onEnterPressed: key.tapped()
    Keys.onSpacePressed: key.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: key.tapped()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !key.plain
        color: area.pressed ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.15)
    }

    Text {
        anchors.centerIn: parent
        visible: key.glyph === ""
        text: key.label
        color: key.plain ? Qt.rgba(1, 1, 1, area.pressed ? 0.5 : 0.8) : "white"
        font.pixelSize: key.plain ? Math.min(16, key.size * 0.24) : key.size * 0.39
        font.weight: key.plain ? Font.Medium : Font.Normal
    }

    MaterialIcon {
        anchors.centerIn: parent
        visible: key.glyph !== ""
        glyph: key.glyph
        size: key.size * 0.36
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -3
        radius: width / 2
        visible: key.activeFocus
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: key.tapped()
    }
}
