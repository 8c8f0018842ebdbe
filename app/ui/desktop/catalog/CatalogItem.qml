import QtQuick
import QtQuick.Controls
import Orvane

// One entry of the catalogue palette: its icon square over its label, cut to one
// line. Pressing and moving drags it (the window's drag proxy carries it to a slot
// of the mock-up); a click, Space or Enter picks it for placing without a drag.
Item {
    id: entry

    property string label: ""
    // One line under the label in the tool tip, which holds the whole label.
    property string description: ""
    property string icon: ""
    property string appPath: ""
    property string picture: ""
    property string actionJson: ""
    property bool selected: false
    // Carries the entry across the window while it is dragged.
    property CatalogDragProxy dragProxy: null

    readonly property bool dragging: pointer.dragging

    // A click, Space or Enter: pick (or unpick) the entry.
    signal picked()

    implicitWidth: 64
    implicitHeight: 90
    opacity: dragging ? 0.5 : 1

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: description
    Accessible.focusable: true
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: picked()

    Keys.onSpacePressed: picked()
    Keys.onReturnPressed: picked()
    Keys.onEnterPressed: picked()

    // Keyboard focus.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.7)
        visible: entry.activeFocus
    }

    CatalogIcon {
        id: square
        anchors.horizontalCenter: parent.horizontalCenter
        size: Math.min(64, entry.width)
        icon: entry.icon
        appPath: entry.appPath
        picture: entry.picture

        // The pick, for placing without a drag.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: OV.blue
            visible: entry.selected
        }
    }

    Text {
        anchors.top: square.bottom
        anchors.topMargin: 6
        width: parent.width
        text: entry.label
        color: Qt.rgba(1, 1, 1, 0.8)
        font.pixelSize: 11
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }

    HoverHandler {
        id: hover
    }

    ToolTip {
        objectName: "catalogToolTip"
        visible: hover.hovered && !entry.dragging
        delay: 500
        text: entry.description !== "" ? entry.label + "\n" + entry.description : entry.label
    }

    MouseArea {
        id: pointer

        property point pressedAt
        property bool dragging: false
        // Set once a drag began in this press, so its release is no click.
        property bool dragged: false

        anchors.fill: parent
        // The grid scrolls by wheel and bar; a press on an entry belongs to the drag.
        preventStealing: true
        cursorShape: dragging ? Qt.ClosedHandCursor : Qt.PointingHandCursor

        onPressed: mouse => {
            pressedAt = Qt.point(mouse.x, mouse.y)
            dragged = false
        }
        onPositionChanged: mouse => {
            if (!dragging) {
                const moved = Math.hypot(mouse.x - pressedAt.x, mouse.y - pressedAt.y)
                if (!entry.dragProxy || moved < Qt.styleHints.startDragDistance)
                    return
                dragging = true
                dragged = true
                entry.dragProxy.begin(entry.actionJson, entry.icon, entry.appPath, square,
                                      mapToItem(square, pressedAt.x, pressedAt.y))
            }
            entry.dragProxy.follow(mapToItem(null, mouse.x, mouse.y))
        }
        onReleased: {
            if (dragging) {
                dragging = false
                entry.dragProxy.finish()
            }
        }
        onCanceled: {
            if (dragging) {
                dragging = false
                entry.dragProxy.cancel()
            }
        }
        onClicked: {
            if (!dragged)
                entry.picked()
        }
    }

    // An entry that leaves the list mid-drag (the applications changed) ends its drag.
    Component.onDestruction: {
        if (pointer.dragging)
            dragProxy.cancel()
    }
}
