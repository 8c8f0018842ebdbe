import QtQuick
import Orvane

// The copy of a tile's face that follows the pointer while the tile is dragged
// between slots, at 70 %; slots accept it as an "orvane/tile" drag carrying its
// tile id.
Item {
    id: carried

    // The tile being dragged; its id travels with the drag.
    property MockupTileView tile: null
    readonly property string tileId: tile ? tile.tileId : ""
    readonly property bool dragging: tile !== null && tile.dragging

    // Takes on the look of the tile about to be dragged.
    function carry(dragged: MockupTileView) {
        tile = dragged
        face.faceIcon = dragged.faceIcon
        face.faceLabel = dragged.faceLabel
        face.accent = dragged.accent
        face.base = dragged.base
        face.theme = dragged.theme
        face.position = dragged.position
        face.appPath = dragged.appPath
        face.customImageSource = dragged.customImageSource
        face.hasCustomImage = dragged.hasCustomImage
    }

    visible: dragging
    opacity: 0.7
    Drag.active: dragging
    Drag.keys: ["orvane/tile"]
    Drag.dragType: Drag.Internal

    MockupTileView {
        id: face
        anchors.fill: parent
        selected: true
        enabled: false
    }
}
