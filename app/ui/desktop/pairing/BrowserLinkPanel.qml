import QtQuick
import QtQuick.Layouts
import Orvane

// Under the app's QR code: the browser deck's address, as a QR code carrying the code and
// as text to type, for a phone without the app; the encrypted address beside the plain
// one, each with what it costs. Side by side, so the pairing views keep their height.
RowLayout {
    id: panel

    required property PairingCodeState code
    property int qrSize: 72

    // An address to type, and what it costs.
    component Address: ColumnLayout {
        id: entry
        property alias address: addressText.text
        property alias note: noteText.text
        // The address as tests and screen readers read it.
        readonly property alias text: addressText.text
        Layout.fillWidth: true
        spacing: 0
        TextEdit {
            id: addressText
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 12
            font.family: "monospace"
            wrapMode: TextEdit.WrapAnywhere // only a very long host name wraps
            activeFocusOnTab: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text + ", " + noteText.text
        }
        Text {
            id: noteText
            Layout.fillWidth: true
            color: Qt.rgba(1, 1, 1, 0.6) // reads at 4.5:1 on the dark card
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    visible: code.browserLink !== ""
    spacing: 12

    Rectangle {
        Layout.preferredWidth: panel.qrSize + 12
        Layout.preferredHeight: panel.qrSize + 12
        radius: 10
        color: "white"

        QrCodeItem {
            objectName: "browserLinkQr"
            anchors.fill: parent
            text: panel.code.browserLink
            color: "black"
            Accessible.role: Accessible.Graphic
            Accessible.name: "Browser pairing QR code"
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4

        Text {
            objectName: "browserLinkCaption"
            Layout.fillWidth: true
            text: "No app? Scan to open in the phone's browser"
            color: Qt.rgba(1, 1, 1, 0.75)
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Address {
            objectName: "browserSecureLinkText"
            visible: panel.code.browserSecureAddress !== ""
            address: panel.code.browserSecureAddress
            note: "Encrypted. Your browser warns once, because this computer signs its own certificate."
        }
        Address {
            objectName: "browserLinkText"
            address: panel.code.browserAddress
            note: "No warning, not encrypted."
        }
    }
}
