import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// A tile in the desktop's phone mock-up (default look): the symbol in the accent
// on a faint face, a hover state and a delete badge while the pointer is over it.
Item {
    id: tile

    property string deckId: ""
    property string tileId: ""
    property string faceIcon: ""
    property color accent: OV.teal
    property color base: "white"
    property bool selected: false
    property bool dropHover: false
    // The face that follows the pointer when the tile is dragged to another slot.
    property MockupDragFace dragProxy: null
    readonly property bool dragging: dragProxy !== null && dragProxy.dragging && dragProxy.tileId === tileId
    signal tapped()
    signal dragStarted()

    readonly property bool pointerOver: hover.containsMouse || badgeArea.containsMouse
    readonly property bool lit: dropHover || selected || pointerOver
    readonly property color borderColor: dropHover ? OV.teal
                                        : selected ? "white"
                                        : Qt.rgba(accent.r, accent.g, accent.b, 0.3)

    RectangularGlow {
        anchors.fill: face
        visible: tile.selected
        glowRadius: 10
        spread: 0.2
        cornerRadius: face.radius + glowRadius
        color: Qt.rgba(1, 1, 1, 0.1)
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 24
        color: Qt.rgba(tile.base.r, tile.base.g, tile.base.b, tile.lit ? 0.3 : 0.18)
        border.color: tile.borderColor
        border.width: tile.dropHover || tile.selected ? 2 : 1
        Behavior on color { ColorAnimation { duration: 150 } }
        Behavior on border.color { ColorAnimation { duration: 150 } }

        MaterialIcon {
            anchors.centerIn: parent
            name: tile.faceIcon
            size: tile.width * 0.5
            color: tile.accent
        }
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        drag.target: tile.dragProxy
        drag.threshold: 6
        onClicked: tile.tapped()
        onPressed: mouse => {
            if (!tile.dragProxy)
                return
            const at = tile.mapToItem(tile.dragProxy.parent, 0, 0)
            tile.dragProxy.x = at.x
            tile.dragProxy.y = at.y
            tile.dragProxy.Drag.hotSpot.x = mouse.x
            tile.dragProxy.Drag.hotSpot.y = mouse.y
        }
        drag.onActiveChanged: {
            if (drag.active) {
                tile.dragStarted()
                tile.dragProxy.dragging = true
            }
        }
        onReleased: {
            if (tile.dragging) {
                tile.dragProxy.Drag.drop()
                tile.dragProxy.dragging = false
            }
        }
        onCanceled: {
            if (tile.dragging)
                tile.dragProxy.dragging = false
        }
    }

    Rectangle {
        id: deleteBadge
        visible: tile.pointerOver
        width: 22
        height: 22
        radius: 11
        color: OV.red
        x: tile.width - width + 8
        y: -8
        MaterialIcon {
            anchors.centerIn: parent
            glyph: "close"
            size: 14
        }
        MouseArea {
            id: badgeArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: Orvane.deleteTile(tile.deckId, tile.tileId)
        }
    }
}
