import QtQuick
import QtQuick.Controls
import Orvane

// "Connection check": why phones might not reach this computer. Its body exists only
// while the dialog is open, so every opening checks afresh.
Dialog {
    id: dialog
    objectName: "connectionCheckDialog"

    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 520
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    padding: 24
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        color: OV.desktopPanel
        radius: 24
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    contentItem: Loader {
        active: dialog.visible
        sourceComponent: ConnectionCheckPanel {}
        onLoaded: (item as ConnectionCheckPanel).closeRequested.connect(dialog.close)
    }
}
