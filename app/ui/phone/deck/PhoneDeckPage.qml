pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// One deck as a page of the phone: its first eight tiles in a fixed grid, two
// columns of four upright, four columns of two when turned; empty slots dark, and
// on a page with no tile at all a line saying how tiles get there.
Item {
    id: page

    property string deckId: ""
    property bool current: false
    property bool offline: false
    property real insetLeft: 24
    property real insetRight: 24
    // Below the tiles: the page's name, its markers and the run's toast.
    property real insetBottom: 24
    signal tileTapped(var tile)

    // The keyboard's way in after a page turn: the first tile of this page.
    function focusFirstTile() {
        for (let i = 0; i < tiles.count; ++i) {
            const slot = tiles.itemAt(i)
            if (slot && slot.filled) {
                slot.view.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    readonly property bool portrait: height > width
    readonly property int columns: portrait ? 2 : 4
    readonly property int rows: portrait ? 4 : 2

    SlotListModel {
        id: slots
        deckId: page.deckId
    }

    Grid {
        id: grid
        x: page.insetLeft
        y: 24
        width: page.width - page.insetLeft - page.insetRight
        height: page.height - 24 - page.insetBottom
        columns: page.columns
        spacing: 16

        readonly property real cellWidth: Math.max(0, (width - (page.columns - 1) * spacing) / page.columns)
        readonly property real cellHeight: Math.max(0, (height - (page.rows - 1) * spacing) / page.rows)

        Repeater {
            id: tiles
            model: slots
            delegate: Item {
                id: slot
                required property int index
                required property bool filled
                required property string tileId
                required property string label
                required property string faceLabel
                required property string faceIcon
                required property color accent
                required property int runState
                required property bool requiresConfirmation
                required property string sound
                required property int position
                required property string actionType
                required property string liveValue
                required property string appPath
                required property bool hasCustomImage
                required property string customImageSource
                required property string command

                objectName: page.current ? "phoneSlot" + index : ""
                width: grid.cellWidth
                height: grid.cellHeight
                readonly property real side: Math.max(0, Math.min(width, height) - 12)
                readonly property alias view: tileView

                Rectangle {
                    anchors.centerIn: parent
                    visible: !slot.filled
                    width: slot.side
                    height: slot.side
                    radius: Math.min(44, slot.side / 2)
                    color: "#1C1C1E"
                    border.color: Qt.rgba(1, 1, 1, 0.05)
                    border.width: 1
                }

                DeckTileView {
                    id: tileView
                    objectName: page.current ? "phoneTile" + slot.index : ""
                    // Tab walks the page on screen only, not its neighbours.
                    activeFocusOnTab: page.current
                    anchors.centerIn: parent
                    visible: slot.filled
                    enabled: slot.filled
                    width: slot.side
                    height: slot.side
                    tileId: slot.tileId
                    label: slot.label
                    faceLabel: slot.faceLabel
                    faceIcon: slot.faceIcon
                    accent: slot.accent
                    runState: slot.runState
                    offline: page.offline
                    theme: slots.deckTheme
                    position: slot.position
                    actionType: slot.actionType
                    liveValue: slot.liveValue
                    appPath: slot.appPath
                    hasCustomImage: slot.hasCustomImage
                    customImageSource: slot.customImageSource
                    requiresConfirmation: slot.requiresConfirmation
                    sound: slot.sound
                    onTapped: page.tileTapped({
                        tileId: slot.tileId,
                        label: slot.label,
                        requiresConfirmation: slot.requiresConfirmation,
                        sound: slot.sound,
                        actionType: slot.actionType,
                        command: slot.command
                    })
                }
            }
        }
    }

    Rectangle {
        anchors.centerIn: grid
        width: hint.width + 32
        height: hint.height + 24
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.8)
        visible: slots.empty && slots.hasDeck

        Text {
            id: hint
            objectName: page.current ? "emptyPageHint" : ""
            anchors.centerIn: parent
            width: Math.min(grid.width - 64, 300)
            text: "No tiles on this page yet. Add them in Orvane on your " + Orvane.desktopNoun
                  + ": drag an action onto the phone there."
            color: Qt.rgba(1, 1, 1, 0.8)
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
