import QtQuick
import QtQuick.Controls
import Orvane

// Asks before a paired phone is forgotten. Forgetting takes its access away at
// once (its open link closes) and cannot be undone: it must pair with a new code.
Dialog {
    id: dialog
    objectName: "forgetDeviceDialog"

    property string deviceId: ""
    property string deviceName: ""

    function openFor(id: string, name: string) {
        deviceId = id
        deviceName = name
        open()
    }

    title: "Forget " + deviceName + "?"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    padding: 24
    onOpened: cancelButton.forceActiveFocus()

    background: Rectangle {
        color: OV.desktopPanel
        radius: 24
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    header: DialogText {
        text: dialog.title
        font.pixelSize: 18
        font.bold: true
        topPadding: 24
        leftPadding: 24
        Accessible.role: Accessible.Heading
    }

    contentItem: DialogText {
        text: dialog.deviceName + " will be disconnected and will need a new pairing code to connect again."
        color: Qt.rgba(1, 1, 1, 0.7)
        wrapMode: Text.Wrap
    }

    footer: DialogFooter {
        DialogButton {
            id: cancelButton
            text: "Cancel"
            onClicked: dialog.close()
        }
        DialogButton {
            objectName: "forgetDeviceConfirm"
            text: "Forget"
            primary: true
            onClicked: {
                Orvane.forgetDevice(dialog.deviceId)
                dialog.close()
            }
        }
    }
}
