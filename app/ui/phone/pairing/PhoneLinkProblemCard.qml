import QtQuick
import QtQuick.Layouts
import Orvane

// Why the last attempt could not reach the computer, over the pairing screen until
// "OK": what happened (naming the computer and the port), why that usually is, and
// the next step. The entry decides what it says; this only draws it.
Item {
    id: card
    objectName: "phoneLinkProblem"

    required property PhonePairingEntry entry

    visible: entry.problemShown && entry.face !== PhonePairingEntry.Scanner
    onVisibleChanged: if (visible) okButton.forceActiveFocus()

    // The screen behind is dimmed and takes no taps while the card is up.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: body.implicitHeight + 40
        radius: 24
        color: "#1C1C1E"
        border.color: Qt.rgba(OV.coral.r, OV.coral.g, OV.coral.b, 0.5)

        ColumnLayout {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 20
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                MaterialIcon {
                    Layout.alignment: Qt.AlignTop
                    glyph: "wifi_off"
                    color: OV.coral
                    size: 24
                }
                Text {
                    objectName: "linkProblemTitle"
                    Layout.fillWidth: true
                    text: card.entry.problemTitle
                    color: "white"
                    font.pixelSize: 17
                    font.bold: true
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Text {
                objectName: "linkProblemReason"
                Layout.fillWidth: true
                text: card.entry.problemReason
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 14
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: stepText.implicitHeight + 20
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.06)
                Text {
                    id: stepText
                    objectName: "linkProblemStep"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 12
                    text: card.entry.problemStep
                    color: "white"
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            PhoneWideButton {
                id: okButton
                objectName: "linkProblemOk"
                Layout.fillWidth: true
                label: "OK"
                fill: OV.coral
                onTapped: card.entry.dismissProblem()
                Keys.onEscapePressed: card.entry.dismissProblem()
            }
        }
    }
}
