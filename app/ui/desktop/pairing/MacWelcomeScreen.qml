import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Orvane

// The desktop's first pairing screen: the pairing code with its QR code and
// countdown, shown until a phone has paired or the user sets up decks first (the
// side bar's devices card then pairs in one click). The card scrolls in a short window.
Rectangle {
    id: screen
    objectName: "macWelcome"
    color: "black"

    signal completed()

    PairingCodeState {
        id: pairingCode
        bridge: Orvane
    }

    // Soft circles behind the card, drawn once into a layer: they drift for a short
    // intro while the window is in front, then hold still, so that the countdown's
    // redraw each second is all the screen costs (full-window gradients cost a core on
    // software rendering).
    property real phase
    NumberAnimation on phase {
        to: 0.25
        duration: 4000
        easing.type: Easing.OutSine
        running: screen.visible && screen.Window.active && screen.phase < 0.25
    }

    Item {
        anchors.fill: parent
        layer.enabled: true

        Rectangle {
            anchors.fill: parent
            color: "black"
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
    }

    Flickable {
        id: scroller
        objectName: "welcomeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card.height + 32)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
    }

    Rectangle {
        id: card
        parent: scroller.contentItem
        x: (scroller.width - width) / 2
        y: (scroller.contentHeight - height) / 2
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
                    cached: true // drawn once, not on every redraw of the countdown
                    glowRadius: 14
                    cornerRadius: 20 + glowRadius
                    color: Qt.rgba(OV.violet.r, OV.violet.g, OV.violet.b, 0.35)
                }
                Image {
                    id: appIcon
                    anchors.fill: parent
                    Accessible.ignored: true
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
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font.pixelSize: 26
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                Layout.fillWidth: true
                text: "Scan the QR code or enter the 6-digit code below using the Orvane app on your phone to pair your device."
                color: Qt.rgba(1, 1, 1, 0.65)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.pixelSize: 14
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            // A window of the default 720 pixels' height keeps the whole card in view.
            PairingCodePanel {
                Layout.fillWidth: true
                code: pairingCode
                qrSize: screen.height >= 800 ? 200 : 140
                boxPadding: screen.height >= 800 ? 24 : 16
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
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                MaterialIcon { glyph: "wifi"; size: 18; color: OV.green }
                Text {
                    text: "Ensure both devices are on the same Wi-Fi"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: Qt.rgba(1, 1, 1, 0.65)
                    font.pixelSize: 13
                }
            }
        }
    }

    // Out of the card, so it stays in sight whatever the card holds.
    DialogButton {
        objectName: "decksFirst"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        text: "Set up decks first"
        onClicked: Orvane.setUpDecksFirst()
    }
}
