import QtQuick
import QtQuick.Layouts
import Orvane

// The desktop side bar: the paired phone, the pages (decks) and "New Page".
Rectangle {
    id: sideBar
    color: OV.desktopPanel
    radius: 16

    readonly property var linkVisual: OV.connVisual(Orvane.connectionStatus)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // Devices card
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.04)
            border.color: Qt.rgba(1, 1, 1, 0.06)

            RowLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12

                Rectangle {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.06)
                    MaterialIcon {
                        anchors.centerIn: parent
                        glyph: "smartphone"
                        size: 20
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        Layout.fillWidth: true
                        text: Orvane.firstDeviceName !== "" ? Orvane.firstDeviceName : "Phone"
                        color: "white"
                        font.bold: true
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                    Row {
                        spacing: 6
                        Dot {
                            anchors.verticalCenter: parent.verticalCenter
                            color: sideBar.linkVisual.color
                        }
                        Text {
                            text: Orvane.linkUp ? "Connected" : "Not connected"
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }

        Text {
            text: "Pages"
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 0.5
        }

        ListView {
            id: pages
            objectName: "pageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: Orvane.decks

            delegate: Rectangle {
                id: entry
                required property int index
                required property string deckId
                required property string name
                required property int tileCount
                required property bool isActive
                required property var preview

                width: ListView.view.width
                height: 52
                radius: 10
                color: isActive ? Qt.rgba(1, 1, 1, 0.1) : entryArea.containsMouse ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                Behavior on color { ColorAnimation { duration: 120 } }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 10

                    DeckPreview { slotsPreview: entry.preview }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: entry.name
                            color: "white"
                            font.bold: true
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        Text {
                            text: "Page " + (entry.index + 1) + " \u00b7 " + entry.tileCount + "/8"
                            color: Qt.rgba(1, 1, 1, 0.45)
                            font.pixelSize: 11
                        }
                    }
                }

                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Orvane.setActiveDeck(entry.deckId)
                }
            }
        }

        Item {
            objectName: "newPageButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 44

            DashedBorderPainter {
                anchors.fill: parent
                color: Qt.rgba(1, 1, 1, 0.3)
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "add"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "New Page"
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 13
                    font.bold: true
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Orvane.addDeck("Page " + (Orvane.decks.count + 1))
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        RowLayout {
            Layout.fillWidth: true
            MaterialIcon { glyph: "info_outlined"; size: 18; color: Qt.rgba(1, 1, 1, 0.6) }
            Text {
                Layout.fillWidth: true
                text: "About Orvane"
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 13
            }
            Text { text: "v1.0"; color: Qt.rgba(1, 1, 1, 0.4); font.pixelSize: 12 }
        }

        RowLayout {
            Layout.fillWidth: true
            MaterialIcon { glyph: "help_outline"; size: 18; color: Qt.rgba(1, 1, 1, 0.6) }
            Text {
                Layout.fillWidth: true
                text: "Help & Feedback"
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 13
            }
        }
    }
}
