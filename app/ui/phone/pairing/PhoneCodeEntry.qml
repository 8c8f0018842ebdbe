pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvane

// The code entry: back arrow and scanner button, the status line, "Enter Code",
// six code boxes, the keypad and the manual address button. While a code is
// being sent, a spinner with "Connecting to …" stands in for the boxes and
// the input is hidden. Digits and Backspace typed on a keyboard count too.
FocusScope {
    id: face

    required property PhonePairingEntry entry

    readonly property color accent: "#00CDD2"

    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
    Keys.onPressed: event => { event.accepted = face.entry.keyPressed(event.key, event.text) }

    Item {
        id: topBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        height: 48

        PhoneRoundIconButton {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            glyph: "arrow_back"
            accessibleName: "Back"
            onTapped: face.entry.back()
        }
        PhoneRoundIconButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            glyph: "qr_code_scanner"
            tint: face.accent
            accessibleName: "Scan QR Code"
            onTapped: face.entry._startScanner()
        }
    }

    ColumnLayout {
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        anchors.topMargin: 8
        spacing: 0

        Row {
            id: status
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            visible: !face.entry.connecting
            spacing: 8
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: face.entry.statusKind !== PhonePairingEntry.Searching
                glyph: face.entry.statusKind === PhonePairingEntry.Manual ? "computer"
                     : face.entry.statusKind === PhonePairingEntry.Notice ? "lock_clock" : "wifi"
                color: face.entry.statusKind === PhonePairingEntry.Manual ? face.accent
                     : face.entry.statusKind === PhonePairingEntry.Notice ? OV.coral : OV.green
                size: 18
            }
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: face.entry.statusKind === PhonePairingEntry.Searching
                width: 14
                height: 14
                lineWidth: 2
                color: face.accent
            }
            Text {
                objectName: "phoneStatusLine"
                anchors.verticalCenter: parent.verticalCenter
                text: face.entry.statusText
                color: face.entry.statusKind === PhonePairingEntry.Notice ? OV.coral : Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                elide: Text.ElideRight
                width: Math.min(implicitWidth, status.Layout.maximumWidth - 26)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item { Layout.fillHeight: true; Layout.maximumHeight: 28; Layout.minimumHeight: 12 }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Enter Code"
            color: "white"
            font.pixelSize: 28
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item { Layout.preferredHeight: 24 }

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: pinRow.implicitWidth
            implicitHeight: 54

            Row {
                id: pinRow
                visible: !face.entry.connecting
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: face.entry.codeAccessibleName

                Repeater {
                    model: 6
                    delegate: Rectangle {
                        id: box
                        required property int index
                        readonly property bool filled: face.entry.code.length > index
                        width: 44
                        height: 54
                        radius: 12
                        color: "#1C1C1E"
                        border.width: face.entry.code.length === index ? 2 : 1
                        border.color: face.entry.code.length === index ? face.accent : Qt.rgba(1, 1, 1, 0.1)
                        Text {
                            anchors.centerIn: parent
                            text: box.filled ? face.entry.code.charAt(box.index) : "\u2022"
                            color: box.filled ? "white" : Qt.rgba(1, 1, 1, 0.2)
                            font.pixelSize: box.filled ? 26 : 18
                            font.bold: box.filled
                        }
                    }
                }
            }

            Column {
                anchors.centerIn: parent
                visible: face.entry.connecting
                spacing: 12
                Spinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 32
                    height: 32
                    lineWidth: 3
                    color: face.accent
                }
                Text {
                    text: face.entry.connectingText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

        Grid {
            Layout.alignment: Qt.AlignHCenter
            visible: !face.entry.connecting
            columns: 3
            columnSpacing: 28
            rowSpacing: 16

            Repeater {
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9"]
                delegate: PhoneKeypadKey {
                    required property string modelData
                    label: modelData
                    onTapped: face.entry._typeDigit(modelData)
                }
            }
            PhoneKeypadKey {
                label: "Cancel"
                plain: true
                onTapped: face.entry.back()
            }
            PhoneKeypadKey {
                label: "0"
                onTapped: face.entry._typeDigit("0")
            }
            PhoneKeypadKey {
                glyph: "backspace"
                accessibleName: "Backspace"
                onTapped: face.entry._backspace()
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 12 }

        PhoneTextIconButton {
            Layout.alignment: Qt.AlignHCenter
            visible: !face.entry.connecting
            glyph: "lan"
            label: face.entry.addressButtonText
            tint: face.accent
            onTapped: manualIp.open()
        }
    }

    PhoneManualIpDialog {
        id: manualIp
        entry: face.entry
    }
}
