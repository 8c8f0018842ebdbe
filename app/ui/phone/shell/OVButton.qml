pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// The app's button: a teal gradient with a soft teal shadow, or a ghost outline.
// The whole area takes taps, with a ripple clipped to the corners; an empty label
// draws no text.
Item {
    id: button

    property string label: ""
    property bool fullWidth: false
    property bool ghost: false
    signal tapped()

    readonly property real radius: 14

    implicitWidth: (labelText.visible ? labelText.implicitWidth : 0) + 48
    implicitHeight: Math.max(labelText.implicitHeight, 20) + 32
    width: fullWidth && parent ? parent.width : implicitWidth

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.label
    Accessible.onPressAction: button.tapped()
    Keys.onReturnPressed: button.tapped()
    Keys.onSpacePressed: button.tapped()

    FocusRing {
        anchors.fill: parent
        anchors.margins: -3
        radius: button.radius + 3
        visible: button.activeFocus
    }

    DropShadow {
        visible: !button.ghost
        anchors.fill: face
        source: face
        verticalOffset: 8
        radius: 20
        samples: 41
        color: Qt.rgba(OV.teal.r, OV.teal.g, OV.teal.b, 0.3)
    }

    Item {
        id: face
        anchors.fill: parent

        Rectangle {
            id: shape
            anchors.fill: parent
            radius: button.radius
            visible: button.ghost
            color: Qt.rgba(1, 1, 1, 0.06)
            border.width: 1.5
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }

        LinearGradient {
            visible: !button.ghost
            anchors.fill: parent
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            source: Rectangle { width: face.width; height: face.height; radius: button.radius }
            gradient: Gradient {
                GradientStop { position: 0; color: OV.gradientStart }
                GradientStop { position: 1; color: OV.gradientEnd }
            }
        }
    }

    Item {
        id: rippleLayer
        anchors.fill: parent
        layer.enabled: ripple.opacity > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: rippleLayer.width; height: rippleLayer.height; radius: button.radius }
        }

        Rectangle {
            id: ripple
            property real size: 0
            width: size
            height: size
            radius: size / 2
            color: Qt.rgba(1, 1, 1, 0.25)
            opacity: 0
        }

        ParallelAnimation {
            id: rippleAnimation
            NumberAnimation {
                target: ripple
                property: "size"
                from: 0
                to: 2.2 * Math.max(button.width, button.height)
                duration: 350
                easing.type: Easing.OutQuad
            }
            NumberAnimation { target: ripple; property: "opacity"; from: 1; to: 0; duration: 450 }
        }
    }

    Text {
        id: labelText
        anchors.centerIn: parent
        visible: button.label !== ""
        text: button.label
        // White reads on the ghost's dark; on the gradient, the colour that reads on it.
        color: button.ghost ? "white" : OV.textOn(OV.gradientEnd)
        font.pixelSize: 16
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => {
            const px = mouse.x
            const py = mouse.y
            ripple.x = Qt.binding(() => px - ripple.size / 2)
            ripple.y = Qt.binding(() => py - ripple.size / 2)
            rippleAnimation.restart()
        }
        onClicked: button.tapped()
    }
}
