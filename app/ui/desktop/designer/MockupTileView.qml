pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// A tile in the desktop's phone mock-up, drawn in its deck's theme: TileLook
// decides the corners, fill, border, shadows, bevel, pattern and what the face
// shows; this view draws them. Once the pointer has rested on the tile a delete
// badge sits over its top-right corner.
Item {
    id: tile

    property string deckId: ""
    property string tileId: ""
    property string faceIcon: ""
    property string faceLabel: ""
    property color accent: OV.teal
    property color base: "white"
    property bool selected: false
    property bool dropHover: false
    property string theme: ""
    property int position: 0
    property string appPath: ""          // an openApp tile's application; "" otherwise
    property string customImageSource: "" // "image://tile/<key>"
    property bool hasCustomImage: false
    property string actionType: ""
    property string liveValue: ""
    // The face that follows the pointer when the tile is dragged to another slot
    // (none: the tile is not dragged, e.g. the dragged copy itself).
    property Item dragProxy: null
    property bool dragging: false
    signal tapped()
    signal dragStarted()

    readonly property bool pointerOver: hover.containsMouse || badgeArea.containsMouse
    // The badge shows (and takes clicks) only after the pointer has settled on this
    // tile: a tile that has just come under a still pointer (after a delete or an
    // undo) is not deleted by the second click of a double click.
    property bool badgeArmed: false
    readonly property int badgeSettleMs: 350
    function rearmBadge() {
        badgeArmed = false
        if (pointerOver && visible)
            badgeSettle.restart()
        else
            badgeSettle.stop()
    }
    // Moving from the face onto the badge may leave one area before entering the
    // other: only a pointer still gone after the event counts as having left.
    function disarmIfLeft() {
        if (!pointerOver)
            rearmBadge()
    }
    onPointerOverChanged: {
        if (pointerOver && !badgeArmed)
            badgeSettle.restart()
        else if (!pointerOver)
            leaveCheck.restart()
    }
    onTileIdChanged: rearmBadge()
    onVisibleChanged: rearmBadge()
    Timer {
        id: leaveCheck
        interval: 0 // after the hover event that may enter the other area
        onTriggered: tile.disarmIfLeft()
    }
    Timer {
        id: badgeSettle
        interval: tile.badgeSettleMs
        onTriggered: tile.badgeArmed = true
    }
    readonly property alias look: look
    readonly property int animationDuration: 150

    TileLook {
        id: look
        theme: tile.theme
        position: tile.position
        accent: tile.accent
        base: tile.base
        dropHover: tile.dropHover
        selected: tile.selected
        pointerOver: tile.pointerOver
        hasCustomImage: tile.hasCustomImage
        hasAppPath: tile.appPath !== ""
        actionType: tile.actionType
        liveValue: tile.liveValue
    }

    // Where the symbol stands: above the caption.
    readonly property real symbolHeight: caption.y

    // The second shadow lies under the first.
    BoxShadow {
        shown: look.shadowB.shown
        color: look.shadowB.color
        spread: look.shadowB.spread
        blur: look.shadowB.blur
        offsetX: look.shadowB.offsetX
        offsetY: look.shadowB.offsetY
        faceRadius: look.radius
        duration: tile.animationDuration
    }
    BoxShadow {
        shown: look.shadowA.shown
        color: look.shadowA.color
        spread: look.shadowA.spread
        blur: look.shadowA.blur
        offsetX: look.shadowA.offsetX
        offsetY: look.shadowA.offsetY
        faceRadius: look.radius
        duration: tile.animationDuration
    }

    LinearGradient {
        anchors.fill: parent
        visible: look.gradient
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        source: Rectangle { width: tile.width; height: tile.height; radius: look.radius }
        gradient: Gradient {
            GradientStop { position: 0; color: look.gradientStart }
            GradientStop { position: 1; color: look.gradientEnd }
        }
    }

    Rectangle {
        id: face
        objectName: "tileFace"
        anchors.fill: parent
        radius: look.radius
        color: look.fill
        border.color: look.borderColor
        border.width: look.borderWidth
        Behavior on color { ColorAnimation { duration: tile.animationDuration } }
        Behavior on border.color { ColorAnimation { duration: tile.animationDuration } }
        Behavior on border.width { NumberAnimation { duration: tile.animationDuration } }
    }

    PatternPainter {
        anchors.fill: parent
        visible: look.pattern
        kind: look.patternKind
        color: look.patternColor
    }

    BevelPainter {
        objectName: "tileBevel"
        anchors.fill: parent
        visible: look.bevel
        topLeft: look.bevelTopLeft
        bottomRight: look.bevelBottomRight
        bevelWidth: look.bevelWidth
    }

    // The face's content: one of these is made, by the look's content kind (a
    // Repeater of one, as a Loader cannot make bound components here).
    Repeater {
        model: look.content === TileLook.FullImage ? 1 : 0
        TilePicture {
            width: tile.width
            height: tile.height
            source: tile.customImageSource
            radius: 22
        }
    }

    Repeater {
        model: look.content === TileLook.Image ? 1 : 0
        TilePicture {
            x: (tile.width - width) / 2
            y: (tile.symbolHeight - height) / 2
            width: Math.min(tile.width * 0.9, tile.symbolHeight * 0.9)
            height: width
            source: tile.customImageSource
            radius: width * 0.2
        }
    }

    Repeater {
        model: look.content === TileLook.AppIcon ? 1 : 0
        MacAppIcon {
            x: (tile.width - width) / 2
            y: (tile.symbolHeight - height) / 2
            appPath: tile.appPath
            size: Math.min(tile.width * 0.9, tile.symbolHeight * 0.9)
            fallbackIcon: tile.faceIcon
            fallbackSize: tile.width * 0.4
            fallbackColor: look.symbolColor
        }
    }

    Repeater {
        model: look.content === TileLook.Emoji ? 1 : 0
        Text {
            objectName: "tileEmoji"
            width: tile.width
            height: tile.symbolHeight
            text: DeckThemes.emoji(tile.faceIcon)
            font.family: "Noto Color Emoji"
            font.pixelSize: Math.min(tile.width * 0.4, tile.symbolHeight * 0.8)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
        }
    }

    Repeater {
        model: look.content === TileLook.Icon ? 1 : 0
        MaterialIcon {
            objectName: "tileIcon"
            width: tile.width
            height: tile.symbolHeight
            name: tile.faceIcon
            size: Math.min(tile.width * 0.4, tile.symbolHeight * 0.8)
            color: look.symbolColor
            Behavior on color { ColorAnimation { duration: tile.animationDuration } }
        }
    }

    // Stream deck: the symbol centred in the space above the label.
    Repeater {
        model: look.content === TileLook.StreamDeck ? 1 : 0
        Item {
            width: tile.width
            height: tile.height

            Item {
                id: symbolArea
                anchors.top: parent.top
                anchors.bottom: label.top
                anchors.left: parent.left
                anchors.right: parent.right

                Repeater {
                    model: look.streamDeckAppIcon ? 1 : 0
                    MacAppIcon {
                        x: (symbolArea.width - width) / 2
                        y: (symbolArea.height - height) / 2
                        appPath: tile.appPath
                        size: tile.width * 0.55
                        fallbackIcon: tile.faceIcon
                        fallbackSize: tile.width * 0.4
                        fallbackColor: look.symbolColor
                    }
                }

                Repeater {
                    model: look.streamDeckAppIcon ? 0 : 1
                    GlowingIcon {
                        x: (symbolArea.width - width) / 2
                        y: (symbolArea.height - height) / 2
                        name: tile.faceIcon
                        size: tile.width * 0.45
                        accent: tile.accent
                        glowBlur: tile.width * 0.4
                    }
                }
            }

            TileCaption {
                id: label
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                anchors.bottomMargin: tile.width * 0.1
                label: tile.faceLabel
                value: look.shownValue
                valueColor: look.symbolColor
                tileWidth: tile.width
                type: look.caption
            }
        }
    }

    // Every other theme: the label (and a live reading) under the symbol.
    TileCaption {
        id: caption
        visible: look.content !== TileLook.StreamDeck && look.content !== TileLook.FullImage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.bottomMargin: tile.width * 0.08
        label: tile.faceLabel
        value: look.shownValue
        valueColor: look.symbolColor
        tileWidth: tile.width
        type: look.caption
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
                tile.dragging = true
            }
        }
        onReleased: {
            if (tile.dragging) {
                tile.dragProxy.Drag.drop()
                tile.dragging = false
            }
        }
        onCanceled: tile.dragging = false
    }

    Rectangle {
        id: deleteBadge
        objectName: "deleteBadge"
        visible: tile.badgeArmed // armed only while the pointer is over the tile
        width: 22
        height: 22
        radius: 11
        color: OV.red
        x: tile.width - width + 8
        y: -8
        Accessible.role: Accessible.Button
        Accessible.name: "Delete tile"
        Accessible.onPressAction: Orvane.deleteTile(tile.deckId, tile.tileId)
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
