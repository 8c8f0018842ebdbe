pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import QtMultimedia
import Orvane

// A tile on the phone, drawn in its deck's theme: DeckTileLook decides the state,
// decoration, centre, badge and spoken name, and when a touch is a tap; this view
// draws them. Dimmed and inert while the link is down.
Item {
    id: tile

    property string tileId: ""
    property string label: ""
    property string faceLabel: ""
    property string faceIcon: ""
    property color accent: OV.teal
    property int runState: TileRunState.Idle
    property bool offline: false
    property string theme: ""
    property int position: 0
    property string actionType: ""
    property string liveValue: ""
    property string appPath: ""
    property string customImageSource: ""
    property bool hasCustomImage: false
    property bool requiresConfirmation: false
    property string sound: ""
    signal tapped()

    readonly property alias look: look
    readonly property int animationDuration: 180

    DeckTileLook {
        id: look
        theme: tile.theme
        position: tile.position
        accentIn: tile.accent
        runState: tile.runState
        offline: tile.offline
        hasCustomImage: tile.hasCustomImage
        hasAppPath: tile.appPath !== ""
        requiresConfirmation: tile.requiresConfirmation
        actionType: tile.actionType
        liveValue: tile.liveValue
        label: tile.label
        faceLabel: tile.faceLabel
        hapticFeedback: Orvane.hapticFeedback
        soundFeedback: Orvane.soundFeedback
        hasOwnSound: tile.sound !== ""
        onClickSoundWanted: {
            if (!tile.clickPlayer)
                tile.clickPlayer = clickComponent.createObject(tile)
            tile.clickPlayer.play()
        }
    }

    // Made at the first touch that wants it: most tiles never click.
    property SoundEffect clickPlayer: null
    Component {
        id: clickComponent
        SoundEffect { source: ButtonSounds.click() }
    }

    Accessible.role: Accessible.Button
    Accessible.name: look.accessibleName
    Accessible.onPressAction: if (!tile.offline) tile.tapped()
    activeFocusOnTab: true
    Keys.onReturnPressed: if (!tile.offline) tile.tapped()
    Keys.onSpacePressed: if (!tile.offline) tile.tapped()

    Item {
        id: body
        anchors.fill: parent
        opacity: look.opacity
        scale: look.scale
        Behavior on scale { NumberAnimation { duration: 90 } }
        Behavior on opacity { NumberAnimation { duration: tile.animationDuration } }

        readonly property real faceRadius: Math.min(look.radius, width / 2)
        // Where the symbol stands: above the caption.
        readonly property real symbolHeight: caption.y

        BoxShadow {
            shown: look.shadowB.shown
            color: look.shadowB.color
            spread: look.shadowB.spread
            blur: look.shadowB.blur
            offsetX: look.shadowB.offsetX
            offsetY: look.shadowB.offsetY
            faceRadius: body.faceRadius
            duration: tile.animationDuration
        }
        BoxShadow {
            shown: look.shadowA.shown
            color: look.shadowA.color
            spread: look.shadowA.spread
            blur: look.shadowA.blur
            offsetX: look.shadowA.offsetX
            offsetY: look.shadowA.offsetY
            faceRadius: body.faceRadius
            duration: tile.animationDuration
        }

        LinearGradient {
            anchors.fill: parent
            visible: look.gradient
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            source: Rectangle { width: body.width; height: body.height; radius: body.faceRadius }
            gradient: Gradient {
                GradientStop { position: 0; color: look.gradientStart }
                GradientStop { position: 1; color: look.gradientEnd }
            }
        }

        Rectangle {
            id: face
            objectName: "tileFace"
            anchors.fill: parent
            radius: body.faceRadius
            color: look.fill
            border.color: look.borderColor
            border.width: look.borderWidth
            Behavior on color { ColorAnimation { duration: tile.animationDuration } }
            Behavior on border.color { ColorAnimation { duration: tile.animationDuration } }
            Behavior on border.width { NumberAnimation { duration: tile.animationDuration } }
        }

        // Gloss under the content.
        LinearGradient {
            anchors.fill: parent
            visible: look.gloss !== TileGloss.None
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            source: Rectangle { width: body.width; height: body.height; radius: body.faceRadius }
            gradient: look.gloss === TileGloss.Hologram ? hologramGloss : defaultGloss
        }
        Gradient {
            id: defaultGloss
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
        Gradient {
            id: hologramGloss
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.2) }
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.05) }
        }

        PatternPainter {
            anchors.fill: parent
            visible: look.pattern
            kind: look.patternKind
            color: look.patternColor
        }

        BevelPainter {
            anchors.fill: parent
            visible: look.bevel
            topLeft: look.bevelTopLeft
            bottomRight: look.bevelBottomRight
            bevelWidth: 3
        }

        // The centre: one of these is made, by the look's centre kind.
        Repeater {
            model: look.centre === DeckTileLook.Spinner ? 1 : 0
            Spinner {
                objectName: "tileSpinner"
                x: (tile.width - width) / 2
                y: (tile.height - height) / 2
                width: tile.width * 0.4
                height: width
                lineWidth: 4
                color: look.accent
            }
        }

        Repeater {
            model: look.centre === DeckTileLook.Check || look.centre === DeckTileLook.Cross ? 1 : 0
            MaterialIcon {
                objectName: "tileResult"
                width: tile.width
                height: tile.height
                glyph: look.centre === DeckTileLook.Check ? "check" : "close"
                size: tile.width * 0.6
                color: look.accent
            }
        }

        Repeater {
            model: look.centre === DeckTileLook.FullImage ? 1 : 0
            TilePicture {
                width: tile.width
                height: tile.height
                source: tile.customImageSource
                radius: 22
            }
        }

        Repeater {
            model: look.centre === DeckTileLook.Image ? 1 : 0
            TilePicture {
                x: (tile.width - width) / 2
                y: (body.symbolHeight - height) / 2
                width: Math.min(tile.width * 0.9, body.symbolHeight * 0.9)
                height: width
                source: tile.customImageSource
                radius: width * 0.2
            }
        }

        Repeater {
            model: look.centre === DeckTileLook.AppIcon ? 1 : 0
            MacAppIcon {
                x: (tile.width - width) / 2
                y: (body.symbolHeight - height) / 2
                appPath: tile.appPath
                size: Math.min(tile.width * 0.9, body.symbolHeight * 0.9)
                fallbackIcon: tile.faceIcon
                fallbackSize: tile.width * 0.4
                fallbackColor: look.symbolColor
            }
        }

        Repeater {
            model: look.centre === DeckTileLook.Emoji ? 1 : 0
            Text {
                objectName: "tileEmoji"
                width: tile.width
                height: body.symbolHeight
                text: DeckThemes.emoji(tile.faceIcon)
                font.family: "Noto Color Emoji"
                font.pixelSize: Math.min(tile.width * 0.4, body.symbolHeight * 0.8)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                Accessible.ignored: true
            }
        }

        Repeater {
            model: look.centre === DeckTileLook.Icon ? 1 : 0
            MaterialIcon {
                objectName: "tileIcon"
                width: tile.width
                height: body.symbolHeight
                name: tile.faceIcon
                size: Math.min(tile.width * 0.4, body.symbolHeight * 0.8)
                color: look.symbolColor
                Behavior on color { ColorAnimation { duration: tile.animationDuration } }
            }
        }

        // Stream deck: the symbol (or the live reading) above the label.
        Repeater {
            model: look.centre === DeckTileLook.StreamDeck || look.centre === DeckTileLook.StreamDeckValue ? 1 : 0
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
                        model: look.centre === DeckTileLook.StreamDeck && look.streamDeckAppIcon ? 1 : 0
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
                        model: look.centre === DeckTileLook.StreamDeck && !look.streamDeckAppIcon ? 1 : 0
                        GlowingIcon {
                            x: (symbolArea.width - width) / 2
                            y: (symbolArea.height - height) / 2
                            name: tile.faceIcon
                            size: tile.width * 0.45
                            accent: look.accent
                            glowBlur: tile.width * 0.4
                        }
                    }

                    Repeater {
                        model: look.centre === DeckTileLook.StreamDeckValue ? 1 : 0
                        Column {
                            x: (symbolArea.width - width) / 2
                            y: (symbolArea.height - height) / 2
                            spacing: 4
                            MaterialIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: tile.faceIcon
                                size: tile.width * 0.25
                                color: look.symbolColor
                            }
                            Text {
                                objectName: "tileLiveValue"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: look.shownValue
                                color: look.symbolColor
                                font.bold: true
                                font.pixelSize: tile.width * 0.25
                                font.letterSpacing: -0.5
                                horizontalAlignment: Text.AlignHCenter
                                textFormat: Text.PlainText
                                Accessible.ignored: true
                            }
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
                    tileWidth: tile.width
                    type: look.caption
                }
            }
        }

        // Every other face: the label (and a live reading) under the symbol; a
        // run's mark takes the whole face.
        TileCaption {
            id: caption
            visible: look.centre === DeckTileLook.Image || look.centre === DeckTileLook.AppIcon
                     || look.centre === DeckTileLook.Emoji || look.centre === DeckTileLook.Icon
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

        Rectangle {
            objectName: "tileLockBadge"
            visible: look.lockBadge
            width: 18
            height: 18
            radius: 9
            color: Qt.rgba(1, 1, 1, 0.1)
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            MaterialIcon {
                anchors.centerIn: parent
                glyph: "lock"
                size: 11
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -4
        radius: Math.min(look.radius, width / 2) + 4
        visible: tile.activeFocus
    }

    // A tap is a release on the tile: sliding off first, or a page swipe taking
    // the touch, lets go of it without firing.
    MouseArea {
        id: touch
        objectName: "tileTouch"
        anchors.fill: parent
        enabled: !tile.offline
        onPressed: look.touchDown()
        onPositionChanged: mouse => look.touchMoved(tile.contains(Qt.point(mouse.x, mouse.y)))
        onReleased: mouse => {
            if (look.touchUp(tile.contains(Qt.point(mouse.x, mouse.y))))
                tile.tapped()
        }
        onCanceled: look.touchCancel()
    }
}
