import QtQuick
import Orvane

// A flat button of an icon and a word in one colour.
Item {
    id: button

    property string glyph: ""
    property string text: ""
    property color color: OV.teal
    property int textSize: 14
    signal activated()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: Math.max(row.implicitHeight + 12, 32)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.activated()
    Keys.onReturnPressed: button.activated()
    Keys.onEnterPressed: button.activated()
    Keys.onSpacePressed: button.activated()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: area.pressed ? Qt.rgba(button.color.r, button.color.g, button.color.b, 0.16)
                            : area.containsMouse ? Qt.rgba(button.color.r, button.color.g, button.color.b, 0.08)
                                                 : "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: button.color
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.glyph !== ""
            glyph: button.glyph
            size: button.textSize + 4
            color: button.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.color
            font.pixelSize: button.textSize
            font.bold: true
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
