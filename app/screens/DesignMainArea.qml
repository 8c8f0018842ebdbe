import QtQuick
import QtQuick.Layouts
import Orvane

// The designer: the active deck's name, its eight slots in a phone mock-up and
// the link status.
Item {
    id: area

    property string selectedTileId: ""

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                Layout.fillWidth: true
                text: Orvane.hasActiveDeck ? Orvane.activeDeckName : "Design"
                color: "white"
                font.pixelSize: 28
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            ThemeMenu {
                objectName: "themeMenu"
                Layout.preferredWidth: 160
                Layout.preferredHeight: 32
                visible: Orvane.hasActiveDeck
                theme: Orvane.activeDeckTheme
                onChosen: value => Orvane.updateDeckTheme(Orvane.activeDeckId, value)
            }
        }

        Text {
            text: "Click a tile to edit it \u00b7 Drag from below to a slot"
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 13
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        Item {
            id: stage
            Layout.fillWidth: true
            Layout.preferredHeight: 320

            PhoneMockup {
                anchors.centerIn: parent
                scale: Math.min(1, stage.width / width, stage.height / height)
                selectedTileId: area.selectedTileId
                onTileClicked: tileId => area.selectedTileId = tileId
            }
        }

        Row {
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: Orvane.linkUp ? OV.green : OV.red
            }
            Text {
                text: Orvane.linkUp
                      ? "Connected \u2014 " + (Orvane.firstDeviceName !== "" ? Orvane.firstDeviceName : "Phone")
                      : "Not connected \u2014 open Orvane on your phone"
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 13
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
