import QtQuick
import QtQuick.Layouts
import Orvane

// Under the app's QR code: the browser deck's address with the code, as a QR code and
// as text, for a phone without the app.
ColumnLayout {
    id: panel

    required property PairingCodeState code
    property int qrSize: 110

    visible: code.browserLink !== ""
    spacing: 8

    Text {
        objectName: "browserLinkCaption"
        Layout.fillWidth: true
        text: "No app? Scan to open in the phone's browser"
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 13
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: panel.qrSize + 16
        Layout.preferredHeight: panel.qrSize + 16
        radius: 12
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

    TextEdit {
        objectName: "browserLinkText"
        Layout.fillWidth: true
        text: panel.code.browserLink
        readOnly: true
        selectByMouse: true
        color: Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 12
        font.family: "monospace"
        wrapMode: TextEdit.WrapAnywhere
        horizontalAlignment: TextEdit.AlignHCenter
        activeFocusOnTab: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
