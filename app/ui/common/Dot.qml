import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// A 6 × 6 dot with a glow of its colour at 35 % spreading 3 around it.
Item {
    id: dot

    property color color: OV.muted

    implicitWidth: 6
    implicitHeight: 6

    RectangularGlow {
        anchors.fill: core
        glowRadius: 3
        spread: 0.3
        cornerRadius: core.radius + glowRadius
        color: Qt.rgba(dot.color.r, dot.color.g, dot.color.b, 0.35)
    }

    Rectangle {
        id: core
        anchors.fill: parent
        radius: width / 2
        color: dot.color
    }
}
