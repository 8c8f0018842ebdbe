import QtQuick
import QtQuick.Controls
import Orvane

// "Help & Feedback": where to get help and send ideas.
Dialog {
    id: dialog

    title: "Help & Feedback"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    padding: 24
    onOpened: closeButton.forceActiveFocus()

    background: Rectangle {
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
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
    }

    contentItem: DialogText {
        text: AppInfo.helpText
        wrapMode: Text.WordWrap
    }

    footer: DialogFooter {
        DialogButton {
            id: closeButton
            text: "Close"
            primary: true
            onClicked: dialog.close()
        }
    }
}
