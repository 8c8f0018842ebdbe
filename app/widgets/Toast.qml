import QtQuick
import Orvane

// A floating message shown for 2200 ms; a new one replaces the shown one at once.
Rectangle {
    id: toast

    function show(text, background, glyph) {
        label.text = text
        toast.color = background || "#0B1020"
        icon.glyph = glyph || ""
        toast.opacity = 1
        hideTimer.restart()
    }

    height: content.implicitHeight + 24
    radius: 12
    opacity: 0
    visible: opacity > 0
    color: "#0B1020"
    Behavior on opacity { NumberAnimation { duration: 150 } }

    Row {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 10
        MaterialIcon {
            id: icon
            visible: glyph !== ""
            size: 18
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            width: content.width - (icon.visible ? icon.width + content.spacing : 0)
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Timer {
        id: hideTimer
        interval: 2200
        onTriggered: toast.opacity = 0
    }
}
