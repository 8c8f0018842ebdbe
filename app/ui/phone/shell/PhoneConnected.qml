import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Orvane

// Shown once a pairing succeeds: a large teal check beside "Connected!", the
// desktop's name and a "Continue" button.
Item {
    id: connected
    objectName: "phoneConnected"

    signal continued()

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1

            RectangularGlow {
                anchors.fill: circle
                glowRadius: 24
                spread: 0.2
                cornerRadius: circle.radius + glowRadius
                color: Qt.rgba(OV.teal.r, OV.teal.g, OV.teal.b, 0.45)
            }
            Rectangle {
                id: circle
                anchors.centerIn: parent
                width: 140
                height: 140
                radius: 70
                gradient: Gradient {
                    GradientStop { position: 0; color: "#32F2DF" }
                    GradientStop { position: 1; color: "#00AAA0" }
                }
                MaterialIcon {
                    anchors.centerIn: parent
                    glyph: "check"
                    size: 84
                    color: OV.textOn(OV.gradientEnd) // reads on the teal
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignVCenter
            spacing: 12

            Text {
                text: "Connected!"
                color: "white"
                font.pixelSize: 30
                font.weight: Font.Black
                Layout.fillWidth: true
                // A narrow upright phone shrinks it rather than breaking the word.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 16
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                text: "You are now connected to\n" + Orvane.macName + "."
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 15
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Row {
                spacing: 6
                MaterialIcon {
                    glyph: "battery_full"
                    size: 18
                    color: OV.teal
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: "100%"
                    color: OV.teal
                    font.pixelSize: 14
                    font.bold: true
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: continueButton.implicitHeight
                OVButton {
                    id: continueButton
                    objectName: "continueButton"
                    label: "Continue"
                    fullWidth: true
                    onTapped: connected.continued()
                }
            }
        }
    }
}
