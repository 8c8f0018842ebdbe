import QtQuick
import Qt5Compat.GraphicalEffects

// One box shadow behind a rounded face that fills the parent: the face's shape
// grown by `spread`, moved by the offset and blurred by `blur` (0: a hard edge).
// Changes animate over `duration`.
Item {
    id: box

    property bool shown: false
    property color color: "transparent"
    property real spread: 0
    property real blur: 0
    property real offsetX: 0
    property real offsetY: 0
    property real faceRadius: 0
    property int duration: 150

    // A Gaussian of this deviation is what a blur of `blur` means.
    readonly property real sigma: blur > 0 ? blur * 0.57735 + 0.5 : 0

    visible: shown
    x: offsetX - spread
    y: offsetY - spread
    width: parent ? parent.width + 2 * spread : 0
    height: parent ? parent.height + 2 * spread : 0

    Behavior on color { ColorAnimation { duration: box.duration } }
    Behavior on offsetX { NumberAnimation { duration: box.duration } }
    Behavior on offsetY { NumberAnimation { duration: box.duration } }
    Behavior on spread { NumberAnimation { duration: box.duration } }

    Rectangle {
        anchors.fill: parent
        visible: box.blur <= 0
        radius: Math.max(0, box.faceRadius + box.spread)
        color: box.color
    }

    // The glow's solid core is the shape shrunk by one deviation; it fades out
    // over three, so the edge of the shape sits at about half strength.
    RectangularGlow {
        anchors.fill: parent
        anchors.margins: Math.min(box.sigma, Math.min(box.width, box.height) / 2)
        visible: box.blur > 0
        glowRadius: 3 * box.sigma
        spread: 0
        color: box.color
        cornerRadius: Math.min(Math.max(0, box.faceRadius + box.spread - box.sigma), Math.min(width, height) / 2)
                      + glowRadius
    }
}
