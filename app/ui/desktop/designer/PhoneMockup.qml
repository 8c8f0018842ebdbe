pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// A landscape phone (600 × 300) showing the eight slots of a deck. Every slot takes
// drops: a catalogue entry ("orvane/action") makes or replaces its tile, a tile
// ("orvane/tile") moves there or swaps. Without a pointer: Tab to a slot, Enter
// places the catalogue entry picked (or selects the tile), Ctrl+arrows move the
// tile, Delete removes it.
Item {
    id: mockup

    property SlotListModel slotsModel: Orvane.activeSlots
    property string selectedTileId: ""
    // The catalogue entry picked for placing without a drag; "" when none.
    property string pendingActionJson: ""
    signal tileClicked(string tileId)
    signal entryPlaced()

    function placePending(slotNumber: int) {
        if (pendingActionJson === "" || !slotsModel.hasDeck)
            return
        Orvane.placeCatalogEntry(slotsModel.shownDeckId, slotNumber, pendingActionJson)
        entryPlaced()
    }

    function focusSlot(slotNumber: int) {
        const slotItem = slotRepeater.itemAt(slotNumber)
        if (slotItem)
            slotItem.forceActiveFocus()
    }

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
            id: slotRepeater
            model: mockup.slotsModel
            delegate: Item {
                id: cell
                required property int slot
                required property bool filled
                required property string tileId
                required property string faceLabel
                required property string faceIcon
                required property color accent
                required property color base
                required property int position
                required property string appPath
                required property string customImageSource
                required property bool hasCustomImage
                required property string actionType
                required property string liveValue

                readonly property string deckId: mockup.slotsModel.shownDeckId

                width: slotGrid.cellWidth
                height: slotGrid.cellHeight
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Slot " + (cell.slot + 1) + ", " + (cell.filled ? cell.faceLabel : "empty")
                Accessible.onPressAction: cell.activate()

                function activate() {
                    if (mockup.pendingActionJson !== "")
                        mockup.placePending(cell.slot)
                    else if (cell.filled)
                        mockup.tileClicked(cell.tileId)
                }

                function moveBy(dx: int, dy: int) {
                    if (!cell.filled)
                        return
                    const landed = Orvane.moveTileBy(cell.deckId, cell.tileId, dx, dy)
                    if (landed >= 0)
                        mockup.focusSlot(landed)
                }

                Keys.onReturnPressed: cell.activate()
                Keys.onEnterPressed: cell.activate()
                Keys.onSpacePressed: cell.activate()
                Keys.onDeletePressed: {
                    if (cell.filled)
                        Orvane.deleteTile(cell.deckId, cell.tileId)
                }
                Keys.onPressed: event => {
                    if (!(event.modifiers & Qt.ControlModifier))
                        return
                    const step = {[Qt.Key_Left]: [-1, 0], [Qt.Key_Right]: [1, 0],
                                  [Qt.Key_Up]: [0, -1], [Qt.Key_Down]: [0, 1]}[event.key]
                    if (step) {
                        cell.moveBy(step[0], step[1])
                        event.accepted = true
                    }
                }

                DropArea {
                    id: dropArea
                    anchors.fill: parent
                    keys: ["orvane/action", "orvane/tile"]
                    onDropped: drop => {
                        if (!mockup.slotsModel.hasDeck)
                            return
                        if (drop.keys.indexOf("orvane/action") >= 0 && drop.source && drop.source.actionJson)
                            Orvane.placeCatalogEntry(cell.deckId, cell.slot, drop.source.actionJson)
                        else if (drop.keys.indexOf("orvane/tile") >= 0 && drop.source && drop.source.tileId)
                            Orvane.dropTileOnSlot(cell.deckId, drop.source.tileId, cell.slot)
                        else
                            return
                        drop.accept(Qt.MoveAction)
                    }
                }

                MockupEmptySlot {
                    anchors.fill: parent
                    visible: !cell.filled
                    name: "Add to slot " + (cell.slot + 1)
                    dropHover: dropArea.containsDrag
                    onTapped: {
                        cell.forceActiveFocus()
                        mockup.placePending(cell.slot)
                    }
                }

                MockupTileView {
                    id: tileView
                    objectName: "mockupTile" + cell.position
                    anchors.fill: parent
                    visible: cell.filled
                    opacity: dragging ? 0.2 : 1
                    dragProxy: dragFace
                    deckId: mockup.slotsModel.shownDeckId
                    tileId: cell.tileId
                    faceIcon: cell.faceIcon
                    faceLabel: cell.faceLabel
                    accent: cell.accent
                    base: cell.base
                    theme: mockup.slotsModel.deckTheme
                    position: cell.position
                    appPath: cell.appPath
                    customImageSource: cell.customImageSource
                    hasCustomImage: cell.hasCustomImage
                    actionType: cell.actionType
                    liveValue: cell.liveValue
                    selected: cell.filled && cell.tileId === mockup.selectedTileId
                    dropHover: dropArea.containsDrag
                    onTapped: {
                        cell.forceActiveFocus()
                        if (mockup.pendingActionJson !== "")
                            mockup.placePending(cell.slot)
                        else
                            mockup.tileClicked(cell.tileId)
                    }
                    onDragStarted: dragFace.carry(tileView)
                }

                FocusRing {
                    anchors.fill: parent
                    visible: cell.activeFocus
                    radius: 24
                }
            }
        }
    }

    // The face that follows the pointer while a tile is dragged: cell-sized, 70 %.
    MockupDragFace {
        id: dragFace
        width: slotGrid.cellWidth
        height: slotGrid.cellHeight
        z: 10
    }
}
