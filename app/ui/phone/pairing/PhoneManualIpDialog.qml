import QtQuick
import QtQuick.Controls
import Orvane

// "Connect with IP": one field with the current manual address, focused; "OK"
// hands the text to the entry (which trims it, and drops the address when empty).
Dialog {
    id: dialog

    required property PhonePairingEntry entry

    function accept_() {
        entry.setManualAddress(field.text)
        close()
    }

    title: "Connect with IP"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(340, parent ? parent.width - 32 : 340)
    padding: 24
    onOpened: {
        field.text = entry.manualHost
        field.cursorPosition = field.length
        field.forceActiveFocus()
    }

    background: Rectangle {
        color: "#1C1C1E"
        radius: 20
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    header: Text {
        text: dialog.title
        color: "white"
        font.pixelSize: 18
        font.bold: true
        topPadding: 24
        leftPadding: 24
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    TextField {
        id: field
        objectName: "manualIpField"
        width: dialog.availableWidth
        placeholderText: "e.g. 192.168.1.15"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        color: "white"
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
        Accessible.name: "IP address"
        background: Rectangle {
            implicitHeight: 40
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.06)
            border.color: field.activeFocus ? "#00CDD2" : Qt.rgba(1, 1, 1, 0.12)
        }
        onAccepted: dialog.accept_()
    }

    footer: DialogFooter {
        DialogButton {
            text: "Cancel"
            onClicked: dialog.close()
        }
        DialogButton {
            text: "OK"
            primary: true
            onClicked: dialog.accept_()
        }
    }
}
