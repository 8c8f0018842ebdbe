import QtQuick
import Orvane

// A round 44-wide icon button of the phone screens, on a translucent ground.
Rectangle {
    id: button

    property string glyph: ""
    property color tint: "white"
    property string accessibleName: ""
    signal tapped()

    width: 44
    height: 44
    radius: 22
    color: area.pressed ? Qt.rgba(0, 0, 0, 0.7) : Qt.rgba(0, 0, 0, 0.45)

    activeFocusOnTab: true
    Keys.onReturnPressed: button.tapped()
    Keys.onEnterPressed: button.tapped()
    Keys.onSpacePressed: button.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.tapped()

    MaterialIcon {
        anchors.centerIn: parent
        glyph: button.glyph
        color: button.tint
        size: 24
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -3
        radius: width / 2
        visible: button.activeFocus
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.tapped()
    }
}
