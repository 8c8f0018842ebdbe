import QtQuick
import QtQuick.Controls
import Orvane

// "Pair Phone": pairing a further phone from the side bar. The code's view exists
// only while the dialog is open, so the store knows when nobody is looking. The
// dialog closes by itself once a phone pairs with its code.
Dialog {
    id: dialog
    objectName: "pairingDialog"

    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    padding: 24
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        color: OV.desktopPanel
        radius: 24
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    contentItem: Loader {
        active: dialog.visible
        sourceComponent: PairingDialogContent {}
        onLoaded: (item as PairingDialogContent).closeRequested.connect(dialog.close)
    }
}
