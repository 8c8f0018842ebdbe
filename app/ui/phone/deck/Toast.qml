import QtQuick
import Orvane

// A floating message shown for 2200 ms; a new one replaces the shown one at once.
// Screen readers hear it as an alert named by its text.
Rectangle {
    id: toast
    objectName: "toast"

    readonly property string text: label.text
    readonly property string glyph: icon.glyph
    readonly property bool showing: hideTimer.running
    // 0: as many lines as the text takes; otherwise cut to these, the last elided.
    property int maximumLineCount: 0

    function show(text, background, glyph) {
        hideTimer.stop()
        toast.opacity = 0 // the previous one goes at once
        label.text = text
        toast.color = background !== undefined && background !== null ? background : RunToast.defaultBackground
        icon.glyph = glyph || ""
        toast.opacity = 1
        hideTimer.restart()
    }

    height: content.implicitHeight + (maximumLineCount > 0 ? 16 : 24)
    radius: 12
    opacity: 0
    visible: opacity > 0
    color: RunToast.defaultBackground
    Behavior on opacity { NumberAnimation { duration: 150 } }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: showing ? label.text : ""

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
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            width: content.width - (icon.visible ? icon.width + content.spacing : 0)
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: toast.maximumLineCount > 0 ? toast.maximumLineCount : 100000
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }

    Timer {
        id: hideTimer
        interval: 2200
        onTriggered: toast.opacity = 0
    }
}
