import QtQuick
import Orvane

// A full-width phone button 56 high with corners 16: filled (`fill`) or outlined
// (`outline`, its text in the same colour), with an optional leading glyph.
Rectangle {
    id: button

    property string label: ""
    property string glyph: ""
    property color fill: "transparent"
    property color outline: "transparent"
    signal tapped()

    implicitHeight: 56
    radius: 16
    color: area.pressed ? Qt.darker(fill, 1.2) : fill
    border.width: outline.a > 0 ? 1.5 : 0
    border.color: outline
    opacity: enabled ? 1 : 0.5

    activeFocusOnTab: true
    Keys.onReturnPressed: button.tapped()
    Keys.onEnterPressed: button.tapped()
    Keys.onSpacePressed: button.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.tapped()

    Row {
        anchors.centerIn: parent
        spacing: 8
        MaterialIcon {
            visible: button.glyph !== ""
            glyph: button.glyph
            color: labelText.color
            size: 20
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: labelText
            // A narrow button shrinks the label rather than cutting it.
            width: Math.min(implicitWidth, button.width - 32 - (button.glyph !== "" ? 28 : 0))
            text: button.label
            color: button.outline.a > 0 ? button.outline : OV.textOn(button.fill)
            font.pixelSize: 17
            font.bold: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -3
        radius: button.radius + 3
        visible: button.activeFocus
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.tapped()
    }
}
