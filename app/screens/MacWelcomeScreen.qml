import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Orvane

// The desktop's first pairing screen: the pairing code with its QR code and
// countdown, shown until a phone has paired.
Rectangle {
    id: screen
    objectName: "macWelcome"
    color: "black"

    signal completed()

    property int secondsLeft: Orvane.pairingSecondsLeft()
    property bool expired: Orvane.pairingExpired()
    property string codeDisplay: Orvane.pairingCodeDisplay()
    readonly property bool hasCode: Orvane.pairingCode !== ""

    function redraw() {
        secondsLeft = Orvane.pairingSecondsLeft()
        expired = Orvane.pairingExpired()
        codeDisplay = Orvane.pairingCodeDisplay()
    }
    function ensureCode() {
        if (!hasCode)
            // Qt 6.4's linter takes Qt.callLater for a QJSValue property, not the method it is.
            Qt.callLater(Orvane.generatePairingCode) // qmllint disable type
    }

    // While open, a code retired for wrong guesses is replaced by the store at once.
    Component.onCompleted: {
        Orvane.pairingViewOpened()
        ensureCode()
    }
    Component.onDestruction: Orvane.pairingViewClosed()
    Connections {
        target: Orvane
        function onStateChanged() {
            screen.redraw()
            screen.ensureCode()
        }
    }
    Timer {
        interval: 1000
        repeat: true
        running: screen.visible
        onTriggered: screen.redraw()
    }

    property real phase
    SequentialAnimation on phase {
        loops: Animation.Infinite
        running: screen.visible
        NumberAnimation { from: 0; to: 1; duration: 20000; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 20000; easing.type: Easing.InOutSine }
    }

    RadialGradient {
        x: Math.cos(Math.PI * screen.phase) * 100 - 200 - 200
        y: Math.sin(Math.PI * screen.phase) * 150 - 200 - 200
        width: 1200
        height: 1200
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(OV.violet.r, OV.violet.g, OV.violet.b, 0.3) }
            GradientStop { position: 0.5; color: "transparent" }
        }
    }

    RadialGradient {
        x: screen.width - width - (Math.sin(Math.PI * screen.phase) * 100 - 200) + 225
        y: screen.height - height - (Math.cos(Math.PI * screen.phase) * 150 - 300) + 225
        width: 1350
        height: 1350
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(OV.blue.r, OV.blue.g, OV.blue.b, 0.25) }
            GradientStop { position: 0.5; color: "transparent" }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: 500
        height: cardContent.implicitHeight + 64
        radius: 32
        color: Qt.rgba(1, 1, 1, 0.05)
        border.color: Qt.rgba(1, 1, 1, 0.1)

        ColumnLayout {
            id: cardContent
            anchors.fill: parent
            anchors.margins: 32
            spacing: 14

            Item {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 80
                Layout.preferredHeight: 80
                RectangularGlow {
                    anchors.fill: appIcon
                    glowRadius: 14
                    cornerRadius: 20 + glowRadius
                    color: Qt.rgba(OV.violet.r, OV.violet.g, OV.violet.b, 0.35)
                }
                Image {
                    id: appIcon
                    anchors.fill: parent
                    source: "qrc:/assets/app_icon.png"
                    sourceSize.width: 160
                    sourceSize.height: 160
                    smooth: true
                    mipmap: true
                }
            }

            Text {
                Layout.fillWidth: true
                text: "Welcome to Orvane"
                color: "white"
                font.pixelSize: 26
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                Layout.fillWidth: true
                text: "Scan the QR code or enter the 6-digit code below using the Orvane app on your phone to pair your device."
                color: Qt.rgba(1, 1, 1, 0.65)
                font.pixelSize: 14
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            Item {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 232
                Layout.preferredHeight: 232

                RectangularGlow {
                    anchors.fill: qrBox
                    glowRadius: 16
                    cornerRadius: qrBox.radius + glowRadius
                    color: Qt.rgba(OV.blue.r, OV.blue.g, OV.blue.b, 0.3)
                }
                Rectangle {
                    id: qrBox
                    anchors.fill: parent
                    radius: 24
                    color: "white"

                    Spinner {
                        anchors.centerIn: parent
                        visible: !screen.hasCode
                        width: 200
                        height: 200
                    }

                    ColumnLayout {
                        anchors.centerIn: parent
                        visible: screen.hasCode && screen.expired
                        spacing: 8
                        MaterialIcon {
                            Layout.alignment: Qt.AlignHCenter
                            glyph: "warning_amber_rounded"
                            size: 40
                            color: OV.coral
                        }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Code expired"
                            color: OV.ink
                            font.pixelSize: 15
                            font.bold: true
                        }
                        OVButton {
                            Layout.alignment: Qt.AlignHCenter
                            label: "New Code"
                            onTapped: Orvane.generatePairingCode()
                        }
                    }

                    QrCodeItem {
                        objectName: "pairingQr"
                        anchors.centerIn: parent
                        visible: screen.hasCode && !screen.expired
                        width: 200
                        height: 200
                        text: Orvane.pairingPayload
                        color: "black"
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                visible: screen.hasCode
                text: screen.codeDisplay
                color: "white"
                opacity: screen.expired ? 0.4 : 1
                font.family: "monospace"
                font.pixelSize: 34
                font.bold: true
                font.letterSpacing: 4
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                objectName: "pairingNotice"
                Layout.fillWidth: true
                visible: screen.hasCode && text !== ""
                text: Orvane.pairingNotice
                color: OV.coral
                font.pixelSize: 13
                font.bold: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                Layout.fillWidth: true
                visible: screen.hasCode
                text: screen.expired ? "Code expired \u2014 generate a new one" : "Expires in " + screen.secondsLeft + "s"
                color: screen.expired ? OV.coral : Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                MaterialIcon { glyph: "wifi"; size: 18; color: OV.green }
                Text {
                    text: "Ensure both devices are on the same Wi-Fi"
                    color: Qt.rgba(1, 1, 1, 0.65)
                    font.pixelSize: 13
                }
            }
        }
    }
}
