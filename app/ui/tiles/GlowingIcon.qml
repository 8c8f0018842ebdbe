import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// The stream deck's lit symbol: three copies of an icon stacked. The lowest casts
// two wide accent glows, the middle one is white with a tight accent glow, and the
// top one is white fading down to the accent.
Item {
    id: glowing

    property string name: ""
    property real size: 24
    property color accent: OV.teal
    // The blur of the widest glow; the others are a half and a quarter of it.
    property real glowBlur: size

    implicitWidth: size
    implicitHeight: size

    // A blur of b spreads like a Gaussian of deviation 0.58 b; the blur effects'
    // radius r gives a deviation of (r + 1) / 3.33.
    function blurRadius(blur) { return Math.max(1, Math.round(1.92 * blur + 0.67)) }

    MaterialIcon {
        id: shape
        anchors.centerIn: parent
        visible: false
        name: glowing.name
        size: glowing.size
        color: "white"
    }

    Glow {
        anchors.fill: shape
        source: shape
        radius: glowing.blurRadius(glowing.glowBlur)
        samples: 2 * radius + 1
        spread: 0
        color: Qt.rgba(glowing.accent.r, glowing.accent.g, glowing.accent.b, 0.5)
    }
    Glow {
        anchors.fill: shape
        source: shape
        radius: glowing.blurRadius(glowing.glowBlur / 2)
        samples: 2 * radius + 1
        spread: 0
        color: glowing.accent
    }
    Glow {
        anchors.fill: shape
        source: shape
        radius: glowing.blurRadius(glowing.glowBlur / 4)
        samples: 2 * radius + 1
        spread: 0
        color: glowing.accent
    }

    MaterialIcon {
        anchors.centerIn: parent
        name: glowing.name
        size: glowing.size
        color: "white"
    }

    LinearGradient {
        anchors.fill: shape
        source: shape
        start: Qt.point(0, 0)
        end: Qt.point(0, height)
        gradient: Gradient {
            GradientStop { position: 0; color: "white" }
            GradientStop { position: 1; color: Qt.rgba(glowing.accent.r, glowing.accent.g, glowing.accent.b, 0.6) }
        }
    }
}
