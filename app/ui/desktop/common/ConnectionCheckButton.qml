import QtQuick
import Orvane

// A small "Connection check" link that opens the check's dialog.
Item {
    id: button
    objectName: "connectionCheckButton"

    property string text: "Connection check"
    property color color: Qt.rgba(1, 1, 1, 0.75)

    implicitWidth: row.implicitWidth + 12
    implicitHeight: Math.max(row.implicitHeight + 8, 26)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: dialog.open()
    Keys.onReturnPressed: dialog.open()
    Keys.onEnterPressed: dialog.open()
    Keys.onSpacePressed: dialog.open()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: area.containsMouse ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: button.activeFocus ? 2 : 0
        border.color: OV.teal
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: "network_check"
            size: 14
            color: button.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.color
            font.pixelSize: 12
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: dialog.open()
    }

    ConnectionCheckDialog {
        id: dialog
    }
}
