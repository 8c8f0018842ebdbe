pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// A landscape phone (600 × 300) showing the eight slots of a deck.
Item {
    id: mockup

    property SlotListModel slotsModel: Orvane.activeSlots
    property string selectedTileId: ""
    signal tileClicked(string tileId)

    width: 600
    height: 300

    DropShadow {
        anchors.fill: body
        source: body
        verticalOffset: 12
        radius: 32
        samples: 65
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    Rectangle {
        id: body
        anchors.fill: parent
        radius: 50
        color: "#0C0C0E"
        border.width: 12
        border.color: "black"
    }

    Rectangle { // camera island
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 100
        radius: 12
        color: "black"
    }

    Rectangle { // home bar
        x: parent.width - 12 - 10
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: 100
        radius: 2
        color: Qt.rgba(1, 1, 1, 0.25)
    }

    Dot {
        x: 56
        y: parent.height - 24 - height
        width: 6
        height: 6
        color: Orvane.linkUp ? OV.green : OV.red
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 24
        spacing: 6
        visible: mockup.slotsModel.hasDeck
        Repeater {
            model: Orvane.decks
            delegate: Rectangle {
                required property string deckId
                readonly property bool shown: deckId === mockup.slotsModel.shownDeckId
                width: shown ? 24 : 8
                height: 8
                radius: 4
                color: shown ? "white" : Qt.rgba(1, 1, 1, 0.3)
                Behavior on width { NumberAnimation { duration: 200 } }
            }
        }
    }

    Grid {
        id: slotGrid
        x: 48
        y: 24
        width: parent.width - 96
        height: parent.height - 60
        columns: 4
        spacing: 16

        readonly property real cellWidth: (width - 48) / 4
        readonly property real cellHeight: (height - 16) / 2

        Repeater {
            model: mockup.slotsModel
            delegate: Item {
                id: slot
                required property bool filled
                required property string tileId
                required property string faceIcon
                required property color accent
                required property color base
                required property string faceLabel
                required property int position
                required property string appPath
                required property string customImageSource
                required property bool hasCustomImage

                width: slotGrid.cellWidth
                height: slotGrid.cellHeight

                Rectangle {
                    anchors.fill: parent
                    visible: !slot.filled
                    radius: 24
                    color: "#1C1C1E"
                    border.color: Qt.rgba(1, 1, 1, 0.06)
                    MaterialIcon {
                        anchors.centerIn: parent
                        glyph: "add"
                        size: 18
                        color: Qt.rgba(1, 1, 1, 0.2)
                    }
                }

                MockupTileView {
                    objectName: "mockupTile" + slot.position
                    anchors.fill: parent
                    visible: slot.filled
                    deckId: mockup.slotsModel.shownDeckId
                    tileId: slot.tileId
                    faceIcon: slot.faceIcon
                    faceLabel: slot.faceLabel
                    accent: slot.accent
                    base: slot.base
                    theme: mockup.slotsModel.deckTheme
                    position: slot.position
                    appPath: slot.appPath
                    customImageSource: slot.customImageSource
                    hasCustomImage: slot.hasCustomImage
                    selected: slot.filled && slot.tileId === mockup.selectedTileId
                    onTapped: mockup.tileClicked(slot.tileId)
                }
            }
        }
    }
}
