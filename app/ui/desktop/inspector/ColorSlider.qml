import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// A labelled slider from 0 to 1 over a picture of what it chooses: a gradient (the
// hue rainbow, the alpha ramp), on grey and white squares when it is see-through.
RowLayout {
    id: row

    property string label: ""
    property alias value: slider.value
    property Gradient trackGradient
    property bool checkered: false
    signal moved()

    spacing: 8

    DialogText {
        Layout.preferredWidth: 44
        text: row.label
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 12
        Accessible.ignored: true // the slider carries the name
    }

    Slider {
        id: slider
        Layout.fillWidth: true
        from: 0
        to: 1
        stepSize: 0.01 // arrow keys; dragging is not snapped
        focusPolicy: Qt.StrongFocus
        Accessible.name: row.label
        onMoved: row.moved()

        background: Item {
            x: slider.leftPadding
            y: slider.topPadding + (slider.availableHeight - height) / 2
            implicitWidth: 200
            implicitHeight: 12
            width: slider.availableWidth
            height: 12

            Checkerboard {
                anchors.fill: parent
                visible: row.checkered
            }
            Rectangle {
                anchors.fill: parent
                radius: row.checkered ? 0 : 6
                gradient: row.trackGradient
            }
        }

        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + (slider.availableHeight - height) / 2
            implicitWidth: 18
            implicitHeight: 18
            radius: 9
            color: "white"
            border.width: slider.visualFocus ? 3 : 1
            border.color: slider.visualFocus ? OV.teal : Qt.rgba(0, 0, 0, 0.35)
        }
    }
}
