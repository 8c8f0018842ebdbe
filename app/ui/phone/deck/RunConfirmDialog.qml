import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// "Confirm action" for a tile marked as requiring it ("Run “Record” on Vm?", and a
// shell tile's command): "Run it" answers yes;
// "Cancel", or dismissing the dialog, answers nothing.
Dialog {
    id: dialog
    objectName: "runConfirmDialog"

    property var tile: null
    signal confirmed(var tile)

    function ask(t) {
        dialog.tile = t
        dialog.open()
    }

    readonly property bool showsCommand: tile !== null && RunConfirmation.showsCommand(tile.actionType)

    title: "Confirm action"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(360, parent ? parent.width - 32 : 360)
    padding: 20
    onOpened: runButton.forceActiveFocus()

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
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "confirmSentence"
            Layout.fillWidth: true
            text: dialog.tile ? RunConfirmation.sentence(dialog.tile.label, Orvane.desktopCalled) : ""
            textFormat: Text.StyledText
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: dialog.tile ? RunConfirmation.question(dialog.tile.label, Orvane.desktopCalled) : ""
        }
        Label {
            objectName: "confirmCommand"
            visible: dialog.showsCommand
            Layout.fillWidth: true
            padding: 10
            text: dialog.tile ? dialog.tile.command : ""
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: 13
            color: "white"
            wrapMode: Text.WrapAnywhere
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            background: Rectangle {
                radius: 8
                color: Qt.rgba(OV.amber.r, OV.amber.g, OV.amber.b, 0.15)
            }
        }
    }

    footer: DialogFooter {
        DialogButton {
            text: "Cancel"
            onClicked: dialog.close()
        }
        DialogButton {
            id: runButton
            text: "Run it"
            primary: true
            textColor: "#042B26"
            onClicked: {
                const t = dialog.tile
                dialog.close()
                dialog.confirmed(t)
            }
        }
    }
}
