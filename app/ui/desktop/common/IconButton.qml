import QtQuick
import QtQuick.Controls
import Orvane

// A small borderless button showing one glyph, named for screen readers by `name`.
ToolButton {
    id: button

    property string glyph: ""
    property color glyphColor: "white"
    property string name: ""

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: name
    contentItem: MaterialIcon {
        glyph: button.glyph
        size: 18
        color: button.glyphColor
    }
    background: Rectangle {
        implicitWidth: 30
        implicitHeight: 30
        radius: 8
        color: button.down ? Qt.rgba(1, 1, 1, 0.14) : button.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: OV.teal
    }
}
