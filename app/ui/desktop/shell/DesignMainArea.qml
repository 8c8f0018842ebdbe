import QtQuick
import QtQuick.Layouts
import Orvane

// The designer: the active deck's name and theme, its eight slots in a phone
// mock-up, the link status, the action catalogue, and the inspector of the
// selected tile on the right. Ctrl+Z undoes a change, Ctrl+Shift+Z or Ctrl+Y redoes it.
Item {
    id: area

    property string selectedTileId: ""

    // A selected tile that went away (deleted, undone, another page shown) closes the inspector.
    Connections {
        target: Orvane.activeSlots
        function onDataChanged() { area.dropLostSelection() }
        function onShownDeckChanged() { area.dropLostSelection() }
    }
    function dropLostSelection() {
        if (selectedTileId !== "" && Orvane.activeSlots.slotOfTile(selectedTileId) < 0)
            selectedTileId = ""
    }

    Shortcut {
        sequences: ["Ctrl+Z"]
        onActivated: Orvane.undo()
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Z", "Ctrl+Y"]
        onActivated: Orvane.redo()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            objectName: "designColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            Layout.margins: 32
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
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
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

            // Texts give way to the inspector in a narrow window: a fixed width
            // here would push the inspector past the window's edge.
            Text {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: "Click a tile to edit it \u00b7 Drag from below to a slot"
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 13
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Qt.rgba(1, 1, 1, 0.08)
            }

            Item {
                id: stage
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                // As tall as the shrunk mock-up needs: the rest goes to the catalogue.
                Layout.preferredHeight: Math.min(320, width * 320 / 600)
                z: 1 // a tile dragged out of the mock-up stays above the catalogue

                PhoneMockup {
                    id: mockup
                    objectName: "phoneMockup"
                    anchors.centerIn: parent
                    scale: Math.min(1, stage.width / width, stage.height / height)
                    selectedTileId: area.selectedTileId
                    pendingActionJson: catalogue.selectedActionJson
                    onTileClicked: tileId => area.selectedTileId = tileId
                    onEntryPlaced: catalogue.clearSelection()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 8
                Rectangle {
                    Layout.preferredWidth: 8
                    Layout.preferredHeight: 8
                    radius: 4
                    color: Orvane.linkUp ? OV.green : OV.red
                }
                Text {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    elide: Text.ElideRight
                    text: Orvane.linkUp
                          ? "Connected \u2014 " + (Orvane.firstDeviceName !== "" ? Orvane.firstDeviceName : "Phone")
                          : "Not connected \u2014 open Orvane on your phone"
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            ActionCatalogView {
                id: catalogue
                objectName: "actionCatalog"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.fillHeight: true
                compact: area.selectedTileId !== ""
            }
        }

        MacTileInspector {
            objectName: "tileInspector"
            Layout.preferredWidth: 320
            Layout.fillHeight: true
            visible: area.selectedTileId !== ""
            deckId: Orvane.activeDeckId
            tileId: area.selectedTileId
            onClosed: area.selectedTileId = ""
        }
    }
}
