import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// What the pointer carries while a catalogue entry is dragged: a copy of the
// entry's icon square with a soft shadow. It lives above the whole window and is
// the drag's source for the mock-up's slots (keys "orvane/action", the entry's
// JSON in actionJson).
Item {
    id: proxy

    property string actionJson: ""
    property string icon: ""
    property string appPath: ""

    width: 64
    height: 64
    z: 1000
    visible: Drag.active

    Drag.keys: ["orvane/action"]
    Drag.dragType: Drag.Internal

    // Starts carrying `json`, the square placed over `square` and held where the
    // pointer (`grip`, in the square's coordinates) took it.
    function begin(json: string, iconName: string, path: string, square: Item, grip: point) {
        actionJson = json
        icon = iconName
        appPath = path
        Drag.hotSpot = grip
        const at = square.mapToItem(parent, 0, 0)
        x = at.x
        y = at.y
        Drag.active = true
    }

    // Follows the pointer at `scenePoint` (window coordinates).
    function follow(scenePoint: point) {
        const at = parent.mapFromItem(null, scenePoint.x, scenePoint.y)
        x = at.x - Drag.hotSpot.x
        y = at.y - Drag.hotSpot.y
    }

    // Drops on whatever accepts it under the pointer (nothing happens elsewhere).
    function finish() {
        Drag.drop()
        Drag.active = false
    }

    function cancel() {
        Drag.cancel()
        Drag.active = false
    }

    DropShadow {
        anchors.fill: square
        source: square
        verticalOffset: 6
        radius: 18
        samples: 37
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    CatalogIcon {
        id: square
        icon: proxy.icon
        appPath: proxy.appPath
    }
}
