import QtQuick
import QtQuick.Layouts
import Orvane

// A side-bar entry that opens something: an icon, its text and an optional trailing
// text ("About Orvane  v1.0").
Rectangle {
    id: link

    property string glyph: ""
    property string text: ""
    property string trailing: ""
    signal activated()

    implicitHeight: 36
    radius: 8
    color: linkArea.containsMouse || activeFocus ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
    border.width: activeFocus ? 2 : 0
    border.color: OV.teal
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: link.activated()
    Keys.onReturnPressed: link.activated()
    Keys.onEnterPressed: link.activated()
    Keys.onSpacePressed: link.activated()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 10
        MaterialIcon {
            glyph: link.glyph
            size: 18
            color: Qt.rgba(1, 1, 1, 0.6)
        }
        Text {
            Layout.fillWidth: true
            text: link.text
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 13
        }
        Text {
            visible: link.trailing !== ""
            text: link.trailing
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
        }
    }

    MouseArea {
        id: linkArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }
}
