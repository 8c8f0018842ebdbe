import QtQuick
import QtQuick.Controls
import Orvane

// A dialog's text button; the primary one is filled teal.
Button {
    id: button

    property bool primary: false
    property color textColor: primary ? "black" : "white"
    // A primary button's fill (a destructive one's is red).
    property color fill: OV.teal

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    // Enter presses the focused button, as in the platform's own dialogs.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    contentItem: Text {
        text: button.text
        color: button.textColor
        font.pixelSize: 13
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitWidth: 88
        implicitHeight: 34
        radius: 10
        color: button.primary ? (button.down ? Qt.darker(button.fill, 1.2) : button.fill)
                              : (button.down ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.06))
        border.width: button.visualFocus ? 2 : 0
        border.color: "white"
    }
}
