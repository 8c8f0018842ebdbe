import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The right-hand panel of the selected tile: its label and a close button.
Rectangle {
    id: panel

    property string deckId: ""
    property string tileId: ""
    signal closed()

    readonly property int slotNumber: Orvane.activeSlots.slotOfTile(tileId)
    readonly property var row: slotNumber >= 0 && Orvane.activeSlots.count > slotNumber
                               ? Orvane.activeSlots.get(slotNumber) : ({})

    color: OV.desktopPanel
    Accessible.role: Accessible.Pane
    Accessible.name: "Inspector"

    Rectangle {
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            MaterialIcon {
                glyph: "tune"
                size: 20
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Text {
                Layout.fillWidth: true
                text: "Inspector"
                color: "white"
                font.pixelSize: 16
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ToolButton {
                objectName: "inspectorClose"
                Accessible.name: "Close"
                focusPolicy: Qt.StrongFocus
                contentItem: MaterialIcon {
                    glyph: "close"
                    size: 18
                    color: "white"
                }
                onClicked: panel.closed()
            }
        }

        Text {
            Layout.fillWidth: true
            text: panel.row.faceLabel !== undefined ? panel.row.faceLabel : ""
            color: "white"
            font.pixelSize: 14
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item { Layout.fillHeight: true }
    }
}
