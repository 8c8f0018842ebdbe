pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The phone's bottom sheet: the desktop's card, the entries (pairing, screen
// share, settings, about, help), the link button and "Forget this …". `chosen`
// names the entry tapped; the shell acts on it. The sheet closes itself on any
// choice but "settings", which turns it to this phone's settings. On a wide screen
// the card and the buttons stand beside the entries; it scrolls if still too tall.
Popup {
    id: sheet
    objectName: "phoneSheet"

    signal chosen(string key)

    modal: true
    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: parent ? Math.min(implicitHeight, parent.height - 8) : implicitHeight
    padding: 20
    topPadding: 10
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Opened from the keyboard, the keys go on in the sheet: Tab walks its entries.
    focus: true

    readonly property bool wide: parent !== null && parent.width > parent.height
    property bool showingSettings: false

    onAboutToShow: showingSettings = false
    onClosed: showingSettings = false

    function choose(key) {
        if (key === "settings") {
            showingSettings = true
            return
        }
        sheet.close()
        sheet.chosen(key)
    }

    PhoneSheetState {
        id: state
        bridge: Orvane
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

    Flickable {
        anchors.fill: parent
        implicitHeight: page.height
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Positioners, not layouts, down to the rows: a window turned on its side
        // resizes everything at once, which nested layouts of Qt 6.4 do not survive.
        Column {
            id: page
            width: parent.width
            spacing: 14

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 5
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.25)
            }

            // The card, the entries and the buttons: one under the other, or on a wide
            // screen the card and the buttons beside the entries.
            Item {
                id: mainPage
                visible: !sheet.showingSettings
                width: page.width
                height: implicitHeight
                readonly property real columnWidth: sheet.wide ? (width - 14) / 2 : width
                implicitHeight: sheet.wide ? Math.max(card.height + 14 + actions.implicitHeight, entriesCard.height)
                                           : card.height + entriesCard.height + actions.implicitHeight + 28

                // The desktop's card.
                Rectangle {
                    id: card
                    width: mainPage.columnWidth
                    height: 64
                    radius: 16
                    color: Qt.rgba(1, 1, 1, 0.05)
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 12
                        MaterialIcon { glyph: "computer"; size: 26; color: "white" }
                        Column {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                width: parent.width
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
                                width: parent.width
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

                // Drops or brings back the link; drops the pairing (the shell asks first).
                Column {
                    id: actions
                    width: mainPage.columnWidth
                    y: sheet.wide ? card.height + 14 : entriesCard.y + entriesCard.height + 14
                    spacing: 8

                    Button {
                        id: linkButton
                        objectName: "sheetLinkButton"
                        width: actions.width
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

                    Button {
                        id: forgetButton
                        objectName: "sheetForgetButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: state.canForget
                        flat: true
                        text: state.forgetText
                        Accessible.name: text
                        focusPolicy: Qt.StrongFocus
                        Keys.onReturnPressed: forgetButton.clicked()
                        Keys.onEnterPressed: forgetButton.clicked()
                        onClicked: sheet.choose("forget")
                        contentItem: Text {
                            text: forgetButton.text
                            color: Qt.rgba(OV.red.r, OV.red.g, OV.red.b, forgetButton.down ? 0.6 : 0.9)
                            font.pixelSize: 14
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            implicitHeight: 40
                            radius: 12
                            color: "transparent"
                            border.width: forgetButton.visualFocus ? 2 : 0
                            border.color: "white"
                        }
                    }

                }

                // The entries.
                Rectangle {
                    id: entriesCard
                    x: sheet.wide ? mainPage.columnWidth + 14 : 0
                    y: sheet.wide ? 0 : card.height + 14
                    width: mainPage.columnWidth
                    height: entries.height
                    radius: 16
                    color: Qt.rgba(1, 1, 1, 0.05)
                    Column {
                        id: entries
                        width: parent.width
                        spacing: 0
                        Repeater {
                            model: state.entries
                            delegate: ItemDelegate {
                                id: entry
                                required property var modelData
                                objectName: "sheetEntry_" + modelData.key
                                width: entries.width
                                implicitHeight: sheet.wide ? 50 : 60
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
            }

            PhoneSettingsPage {
                id: settingsPage
                visible: sheet.showingSettings
                width: page.width
                onDone: sheet.showingSettings = false
            }
        }
    }

    onShowingSettingsChanged: if (showingSettings) settingsPage.start()
}
