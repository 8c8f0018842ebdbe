import QtQuick
import QtQuick.Controls

// The desktop's shared screen on the phone (a stand-in until the viewer lands).
Rectangle {
    id: viewer
    objectName: "screenShareView"
    color: "black"

    signal closed()

    Button {
        anchors.centerIn: parent
        text: "Back"
        Accessible.name: text
        onClicked: viewer.closed()
    }
}
