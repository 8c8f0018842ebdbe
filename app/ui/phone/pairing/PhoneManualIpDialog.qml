import QtQuick
import QtQuick.Controls
import Orvane

// "Connect with IP": one field with the current manual address, focused; "OK"
// hands the text to the entry (a host, host:port or [IPv6]:port; empty drops the
// address). A text it cannot use stays, with what is wrong with it under the field.
Dialog {
    id: dialog

    required property PhonePairingEntry entry
    property string problem: ""

    function accept_() {
        problem = entry.setManualAddress(field.text)
        if (problem === "")
            close()
        else
            field.forceActiveFocus()
    }

    title: "Connect with IP"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(340, parent ? parent.width - 32 : 340)
    padding: 24
    onOpened: {
        problem = ""
        field.text = entry.manualAddress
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

    Column {
        spacing: 8

        TextField {
            id: field
            objectName: "manualIpField"
            width: dialog.availableWidth
            placeholderText: "e.g. 192.168.1.15 or 192.168.1.15:53117"
            // Letters, digits, dots, colons and brackets: addresses, names and ports.
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            Accessible.name: "IP address"
            background: Rectangle {
                implicitHeight: 40
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.06)
                border.color: dialog.problem !== "" ? OV.coral : field.activeFocus ? "#00CDD2" : Qt.rgba(1, 1, 1, 0.12)
            }
            onAccepted: dialog.accept_()
            onTextEdited: dialog.problem = ""
        }

        Text {
            objectName: "manualIpProblem"
            width: dialog.availableWidth
            visible: dialog.problem !== ""
            text: dialog.problem
            color: OV.coral
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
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
