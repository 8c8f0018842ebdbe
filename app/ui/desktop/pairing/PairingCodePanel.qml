import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Orvane

// The store's pairing code as both pairing views show it: a white box with the QR
// code (a spinner while there is no code or no address yet, a warning with a
// renew button once it expired), the digits and the countdown.
ColumnLayout {
    id: panel

    required property PairingCodeState code
    property int qrSize: 200
    property int boxPadding: 24
    property int boxRadius: 24
    property bool glow: true
    property color spinnerColor: OV.teal
    property string renewLabel: "New Code"
    // On the white box of an expired code.
    property color renewColor: OV.readableText(OV.teal, "white")
    property int digitsSize: 34

    spacing: 14

    Item {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: panel.qrSize + 2 * panel.boxPadding
        Layout.preferredHeight: panel.qrSize + 2 * panel.boxPadding

        RectangularGlow {
            visible: panel.glow
            anchors.fill: qrBox
            cached: true // drawn once, not on every redraw of the countdown
            glowRadius: 16
            cornerRadius: qrBox.radius + glowRadius
            color: Qt.rgba(OV.blue.r, OV.blue.g, OV.blue.b, 0.3)
        }
        Rectangle {
            id: qrBox
            anchors.fill: parent
            radius: panel.boxRadius
            color: "white"

            Spinner {
                objectName: "pairingSpinner"
                anchors.centerIn: parent
                visible: panel.code.waiting
                width: panel.qrSize
                height: panel.qrSize
                color: panel.spinnerColor
                Accessible.role: Accessible.Animation
                Accessible.name: "Preparing the pairing code"
            }

            ColumnLayout {
                anchors.centerIn: parent
                visible: panel.code.expired
                spacing: 8
                MaterialIcon {
                    Layout.alignment: Qt.AlignHCenter
                    glyph: "warning_amber_rounded"
                    size: 40
                    color: OV.readableIcon(OV.coral, "white")
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Code expired"
                    color: OV.ink
                    font.pixelSize: 15
                    font.bold: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                TextIconButton {
                    objectName: "renewExpiredCode"
                    Layout.alignment: Qt.AlignHCenter
                    glyph: "refresh_rounded"
                    text: panel.renewLabel
                    color: panel.renewColor
                    onActivated: Orvane.generatePairingCode()
                }
            }

            // The box's white margin is the code's quiet zone, so the code takes the box.
            QrCodeItem {
                objectName: "pairingQr"
                anchors.fill: parent
                visible: panel.code.qrText !== ""
                text: panel.code.qrText
                color: "black"
                Accessible.role: Accessible.Graphic
                Accessible.name: "Pairing QR code"
            }
        }
    }

    Text {
        objectName: "pairingDigits"
        Layout.fillWidth: true
        visible: panel.code.hasCode
        text: panel.code.codeDisplay
        color: "white"
        opacity: panel.code.expired ? 0.4 : 1
        font.family: "monospace"
        font.pixelSize: panel.digitsSize
        font.bold: true
        font.letterSpacing: 4
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: panel.code.codeSpoken
    }

    Text {
        objectName: "pairingNotice"
        Layout.fillWidth: true
        visible: panel.code.hasCode && text !== ""
        text: Orvane.pairingNotice
        color: OV.coral
        font.pixelSize: 13
        font.bold: true
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The same digits appear on a phone that pairs by the typed code: a person compares
    // them once, and knows the phone reached this computer and no other.
    Text {
        objectName: "pairingVerification"
        Layout.fillWidth: true
        visible: Orvane.verificationText !== ""
        text: "Verification " + Orvane.verificationText + " \u00B7 the phone shows the same"
        color: Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 12
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: "Verification " + Orvane.verificationText + ", the phone shows the same"
    }

    Text {
        objectName: "pairingCountdown"
        Layout.fillWidth: true
        visible: panel.code.hasCode
        text: panel.code.countdownText
        color: panel.code.expired ? OV.coral : Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 13
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
