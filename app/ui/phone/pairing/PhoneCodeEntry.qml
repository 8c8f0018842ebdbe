pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvane

// The code entry: back arrow and scanner button, the status line, "Enter Code",
// six code boxes, the keypad and the manual address button. While a code is
// being sent, a spinner with "Connecting to …" stands in for the boxes and
// the input is hidden. Digits and Backspace typed on a keyboard count too.
// Everything fits the screen: on a wide one the keypad stands beside the code
// boxes, and the keys and boxes shrink on a short or narrow one.
FocusScope {
    id: face

    required property PhonePairingEntry entry

    readonly property color accent: "#00CDD2"
    readonly property bool wide: width > height
    readonly property bool compact: height < 640
    // The part beside the keypad on a wide screen, and the keypad's own part.
    readonly property real infoWidth: wide ? width * 0.55 : width
    readonly property real padWidth: wide ? width - infoWidth : width
    readonly property real boxWidth: Math.max(28, Math.min(44, (infoWidth - 48 - 5 * 8) / 6))
    readonly property real keyGap: Math.max(10, Math.min(28, padWidth / 14))
    readonly property real rowGap: compact ? 10 : 16
    // What the keypad may take of the height: all of it beside the boxes, else what
    // the top bar, status, heading, boxes and address button leave.
    readonly property real padHeight: wide ? height - 24
                                           : height - 60 - (compact ? 150 : 214) - addressHeight - 24
    readonly property real addressHeight: 44
    readonly property real keySize: Math.max(36, Math.min(72, (padHeight - 3 * rowGap) / 4,
                                                          (padWidth - 48 - 2 * keyGap) / 3))

    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
    Keys.onPressed: event => { event.accepted = face.entry.keyPressed(event.key, event.text) }

    Item {
        id: info
        width: face.infoWidth
        height: face.wide ? face.height : face.height - pad.height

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
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 4
            anchors.bottomMargin: face.wide ? 12 : 0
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

            Item { Layout.fillHeight: true; Layout.maximumHeight: 28; Layout.minimumHeight: face.compact ? 6 : 12 }

            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "Enter Code"
                color: "white"
                font.pixelSize: face.compact ? 22 : 28
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Item { Layout.preferredHeight: face.compact ? 12 : 24 }

            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: pinRow.implicitWidth
                implicitHeight: face.boxWidth * 54 / 44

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
                            width: face.boxWidth
                            height: face.boxWidth * 54 / 44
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

            Item { Layout.fillHeight: true; Layout.minimumHeight: face.compact ? 8 : 16 }

            AddressButton {
                Layout.alignment: Qt.AlignHCenter
                visible: face.wide && !face.entry.connecting
            }
        }
    }

    // The keypad: below the boxes, or beside them on a wide screen.
    Item {
        id: pad
        x: face.wide ? face.infoWidth : 0
        y: face.wide ? 0 : face.height - height
        width: face.padWidth
        height: face.wide ? face.height : keys.height + 12 + face.addressHeight + 12

        Grid {
            id: keys
            anchors.horizontalCenter: parent.horizontalCenter
            y: face.wide ? (parent.height - height) / 2 : 0
            visible: !face.entry.connecting
            columns: 3
            columnSpacing: face.keyGap
            rowSpacing: face.rowGap

            Repeater {
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9"]
                delegate: PhoneKeypadKey {
                    required property string modelData
                    size: face.keySize
                    label: modelData
                    onTapped: face.entry._typeDigit(modelData)
                }
            }
            PhoneKeypadKey {
                size: face.keySize
                label: "Cancel"
                plain: true
                onTapped: face.entry.back()
            }
            PhoneKeypadKey {
                size: face.keySize
                label: "0"
                onTapped: face.entry._typeDigit("0")
            }
            PhoneKeypadKey {
                size: face.keySize
                glyph: "backspace"
                accessibleName: "Backspace"
                onTapped: face.entry._backspace()
            }
        }

        AddressButton {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            visible: !face.wide && !face.entry.connecting
        }
    }

    // "Connect via IP Address" (or the address in use).
    component AddressButton: PhoneTextIconButton {
        implicitHeight: face.addressHeight
        glyph: "lan"
        label: face.entry.addressButtonText
        tint: face.accent
        onTapped: manualIp.open()
    }

    PhoneManualIpDialog {
        id: manualIp
        entry: face.entry
        // Typing goes back to the code boxes.
        onClosed: face.forceActiveFocus()
    }
    Connections {
        target: face.entry
        // Once the code entry is on screen again (the scanner goes first).
        function onAddressDialogRequested() { openLater.start() }
    }
    Timer {
        id: openLater
        interval: 0
        onTriggered: manualIp.open()
    }
}
