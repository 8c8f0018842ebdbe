import QtQuick
import QtQuick.Layouts
import Orvane

// Under the app's QR code: the browser deck's address, as a QR code carrying the code and
// as text to type, for a phone without the app. Side by side, so the pairing views keep their height.
RowLayout {
    id: panel

    required property PairingCodeState code
    property int qrSize: 72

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

        TextEdit {
            objectName: "browserLinkText"
            Layout.fillWidth: true
            text: panel.code.browserAddress
            readOnly: true
            selectByMouse: true
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 12
            font.family: "monospace"
            wrapMode: TextEdit.WrapAnywhere // only a very long host name wraps
            activeFocusOnTab: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
