pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The phone's bottom sheet: the desktop's card, the entries (pairing, screen
// share, about, help) and the link button. `chosen` names the entry tapped; the
// shell acts on it. The sheet closes itself on any choice.
Popup {
    id: sheet
    objectName: "phoneSheet"

    signal chosen(string key)

    modal: true
    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    padding: 20
    topPadding: 10
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Opened from the keyboard, the keys go on in the sheet: Tab walks its entries.
    focus: true

    function choose(key) {
        sheet.close()
        sheet.chosen(key)
    }

    PhoneSheetState {
        id: state
        linkUp: Orvane.linkUp
        viewingScreen: Orvane.isViewingScreen
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 150 }
    }

    background: Rectangle {
        color: "#232325"
        radius: 24
        // Only the top corners are round.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 24
            color: parent.color
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 40
            height: 5
            radius: 3
            color: Qt.rgba(1, 1, 1, 0.25)
        }

        // The desktop's card.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 64
            radius: 16
            color: Qt.rgba(1, 1, 1, 0.05)
            RowLayout {
                anchors.fill: parent
                anchors.margins: 14
                spacing: 12
                MaterialIcon { glyph: "computer"; size: 26; color: "white" }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: Orvane.macName
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                        elide: Text.ElideRight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    // "Encrypted · 1234 5678" (the desktop shows the same) or "Not encrypted".
                    Text {
                        objectName: "sheetLinkSecurity"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: Orvane.linkSecurityText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Rectangle {
                    width: 6
                    height: 6
                    radius: 3
                    color: Orvane.linkUp ? OV.green : OV.red
                }
                Text {
                    objectName: "sheetLinkState"
                    text: Orvane.linkStatusText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        // The entries.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: entries.implicitHeight
            radius: 16
            color: Qt.rgba(1, 1, 1, 0.05)
            ColumnLayout {
                id: entries
                width: parent.width
                spacing: 0
                Repeater {
                    model: state.entries
                    delegate: ItemDelegate {
                        id: entry
                        required property var modelData
                        objectName: "sheetEntry_" + modelData.key
                        Layout.fillWidth: true
                        implicitHeight: 60
                        enabled: modelData.enabled
                        opacity: enabled ? 1 : 0.45
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.subtitle !== "" ? modelData.title + ", " + modelData.subtitle
                                                                   : modelData.title
                        onClicked: sheet.choose(modelData.key)
                        focusPolicy: Qt.StrongFocus
                        Keys.onReturnPressed: entry.clicked()
                        Keys.onEnterPressed: entry.clicked()
                        background: Rectangle {
                            color: entry.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
                            radius: 16
                            border.width: entry.visualFocus ? 2 : 0
                            border.color: OV.teal
                        }
                        contentItem: RowLayout {
                            spacing: 12
                            MaterialIcon {
                                glyph: entry.modelData.glyph
                                size: 22
                                color: entry.modelData.glyphColor
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    text: entry.modelData.title
                                    color: "white"
                                    font.pixelSize: 15
                                    font.bold: true
                                    Layout.fillWidth: true
                                    elide: Text.ElideRight
                                }
                                Text {
                                    visible: text !== ""
                                    text: entry.modelData.subtitle
                                    color: Qt.rgba(1, 1, 1, 0.55)
                                    font.pixelSize: 12
                                    Layout.fillWidth: true
                                    elide: Text.ElideRight
                                }
                            }
                            Text {
                                visible: text !== ""
                                text: entry.modelData.trailing
                                color: Qt.rgba(1, 1, 1, 0.5)
                                font.pixelSize: 13
                            }
                            Label {
                                visible: entry.modelData.live
                                text: "LIVE"
                                color: "#042B26"
                                font.pixelSize: 11
                                font.bold: true
                                leftPadding: 6
                                rightPadding: 6
                                topPadding: 2
                                bottomPadding: 2
                                background: Rectangle {
                                    radius: 6
                                    color: OV.teal
                                }
                            }
                            MaterialIcon {
                                visible: !entry.modelData.live
                                glyph: "chevron_right"
                                size: 22
                                color: Qt.rgba(1, 1, 1, 0.4)
                            }
                        }
                    }
                }
            }
        }

        // Drops or re-checks the link.
        Button {
            id: linkButton
            objectName: "sheetLinkButton"
            Layout.fillWidth: true
            implicitHeight: 56
            text: state.linkButtonText
            Accessible.name: text
            focusPolicy: Qt.StrongFocus
            Keys.onReturnPressed: linkButton.clicked()
            Keys.onEnterPressed: linkButton.clicked()
            onClicked: sheet.choose(state.linkButtonDisconnects ? "disconnect" : "reconnect")
            contentItem: Text {
                text: linkButton.text
                color: state.linkButtonColor
                font.pixelSize: 16
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 16
                color: Qt.rgba(state.linkButtonColor.r, state.linkButtonColor.g, state.linkButtonColor.b,
                               linkButton.down ? 0.25 : 0.15)
                border.width: linkButton.visualFocus ? 2 : 0
                border.color: "white"
            }
        }
    }
}
