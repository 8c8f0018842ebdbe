pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// A tile's custom picture cropped to fill its square, with rounded corners. An
// animated GIF plays (from the file TileImages gives for it); anything else is
// shown still from the tile image provider.
Item {
    id: picture

    property string source: "" // "image://tile/<key>"
    property real radius: 0

    readonly property string animatedSource: TileImages.animatedSource(source)

    layer.enabled: radius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle { width: picture.width; height: picture.height; radius: picture.radius }
    }

    AnimatedImage {
        objectName: "tileAnimation"
        anchors.fill: parent
        visible: picture.animatedSource !== ""
        source: picture.animatedSource
        fillMode: Image.PreserveAspectCrop
        playing: visible
        smooth: true
    }

    Image {
        objectName: "tileStill"
        anchors.fill: parent
        visible: picture.animatedSource === ""
        source: visible ? picture.source : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
    }
}
