import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// "Forget …?": asks before the phone drops its pairing; "Forget" answers yes,
// "Cancel" or dismissing the dialog keeps everything as it is.
Dialog {
    id: dialog
    objectName: "forgetDesktopDialog"

    property string question
    property string detail
    signal forget()

    title: question
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(360, parent ? parent.width - 32 : 360)
    padding: 20
    onOpened: cancelButton.forceActiveFocus()

    background: Rectangle {
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        color: "#232325"
        radius: 24
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    header: DialogText {
        text: dialog.title
        font.pixelSize: 18
        font.bold: true
        topPadding: 20
        leftPadding: 20
        rightPadding: 20
        elide: Text.ElideRight
    }

    contentItem: ColumnLayout {
        Text {
            Layout.fillWidth: true
            text: dialog.detail
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 14
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    footer: DialogFooter {
        DialogButton {
            id: cancelButton
            text: "Cancel"
            onClicked: dialog.close()
        }
        DialogButton {
            objectName: "forgetConfirmButton"
            text: "Forget"
            primary: true
            fill: OV.red
            textColor: "white"
            onClicked: {
                dialog.close()
                dialog.forget()
            }
        }
    }
}
