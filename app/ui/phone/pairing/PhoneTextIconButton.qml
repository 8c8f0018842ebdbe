import QtQuick
import Orvane

// A borderless phone text button with a leading glyph, in one tint.
Item {
    id: button

    property string glyph: ""
    property string label: ""
    property color tint: "white"
    signal tapped()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 44

    activeFocusOnTab: true
    Keys.onReturnPressed: button.tapped()
    Keys.onEnterPressed: button.tapped()
    Keys.onSpacePressed: button.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.tapped()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        opacity: area.pressed ? 0.6 : 1
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: button.glyph
            color: button.tint
            size: 20
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: button.tint
            font.pixelSize: 15
            font.weight: Font.Medium
        }
    }

    FocusRing {
        anchors.fill: parent
        radius: 10
        visible: button.activeFocus
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.tapped()
    }
}
