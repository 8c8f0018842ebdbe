import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The pairing dialog's body: title and close cross, the code with its QR code and
// countdown, the browser deck's addresses, "Only encrypted phones", "New Code" and
// "Close".
ColumnLayout {
    id: content

    signal closeRequested()

    spacing: 14

    PairingCodeState {
        id: pairingCode
        objectName: "pairingCodeState"
        bridge: Orvane
        renewWhenMissing: false
    }

    // The dialog is done once a phone pairs with its code; phones linked already
    // leave it open, so a further phone can pair while another is connected.
    Component.onCompleted: closeCross.forceActiveFocus()
    Connections {
        target: Orvane
        function onPhonePaired() { Qt.callLater(content.closeRequested) } // qmllint disable type
    }

    RowLayout {
        Layout.fillWidth: true
        DialogText {
            Layout.fillWidth: true
            text: "Pair Phone"
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
        }
        IconButton {
            id: closeCross
            objectName: "pairingDialogCross"
            glyph: "close_rounded"
            name: "Close"
            onClicked: content.closeRequested()
        }
    }

    DialogText {
        Layout.fillWidth: true
        text: "Enter the code or scan the QR code using the Orvane app on your phone to connect."
        color: Qt.rgba(1, 1, 1, 0.7)
        wrapMode: Text.Wrap
    }

    PairingCodePanel {
        Layout.fillWidth: true
        code: pairingCode
        qrSize: 140
        boxPadding: 12
        boxRadius: 16
        glow: false
        renewLabel: "Refresh"
        renewColor: OV.readableText("#00B8AA", "white")
        digitsSize: 28
    }

    BrowserLinkPanel {
        Layout.fillWidth: true
        code: pairingCode
    }

    ConnectionCheckHint {
        Layout.fillWidth: true
        code: pairingCode
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Switch {
            id: encryptedOnly
            objectName: "onlyEncryptedPhones"
            checked: Orvane.onlyEncryptedPhones
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.CheckBox
            Accessible.name: "Only encrypted phones"
            Accessible.checkable: true
            Accessible.checked: checked
            onToggled: Orvane.setOnlyEncryptedPhones(checked)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            DialogText {
                Layout.fillWidth: true
                text: "Only encrypted phones"
                font.bold: true
            }
            DialogText {
                Layout.fillWidth: true
                text: "Phones and pages that connect without encryption are refused."
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignRight
        spacing: 8
        TextIconButton {
            objectName: "pairingDialogNewCode"
            visible: pairingCode.hasCode && !pairingCode.expired
            glyph: "refresh_rounded"
            text: "New Code"
            onActivated: Orvane.generatePairingCode()
        }
        DialogButton {
            objectName: "pairingDialogClose"
            text: "Close"
            primary: true
            onClicked: content.closeRequested()
        }
    }
}
