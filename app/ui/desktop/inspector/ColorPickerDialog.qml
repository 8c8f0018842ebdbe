pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// "Pick a color": a saturation/value area, hue and alpha sliders, the colour's
// RGB, HSV and HSL read-outs and its hex text. Moving the picker only remembers
// the colour; "Select" hands on "#RRGGBB" and closes, "Cancel" just closes.
Dialog {
    id: dialog

    signal colorSelected(string text)

    // Starts at a "#RRGGBB" / "#AARRGGBB" text or a colour the views resolved.
    function openWith(colorText) {
        picker.startFrom(colorText)
        hexField.text = picker.hexText
        open()
    }

    function applyHexField() {
        if (picker.applyHex(hexField.text))
            hexField.text = picker.hexText
    }

    title: "Pick a color"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 348
    padding: 24
    onOpened: area.forceActiveFocus()

    ColorPicker {
        id: picker
        objectName: "colorPicker"
        // The hex field follows the picker unless someone is typing in it.
        onColorChanged: {
            if (!hexField.activeFocus)
                hexField.text = picker.hexText
        }
    }

    background: Rectangle {
        color: OV.desktopPanel
        radius: 24
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    header: DialogText {
        text: dialog.title
        font.pixelSize: 18
        font.bold: true
        topPadding: 24
        leftPadding: 24
    }

    // A child rather than the contentItem: the ids inside must resolve at once.
    ColumnLayout {
        width: dialog.availableWidth
        spacing: 12

        Item {
            id: area
            objectName: "saturationValueArea"
            Layout.preferredWidth: 300
            Layout.preferredHeight: 240
            activeFocusOnTab: true
            Accessible.role: Accessible.Slider
            Accessible.name: "Saturation and brightness"
            Accessible.description: picker.hsvText

            function pick(x: real, y: real) {
                picker.setSaturationValue(x / width, 1 - y / height)
            }

            Keys.onPressed: event => {
                const step = {[Qt.Key_Left]: [-1, 0], [Qt.Key_Right]: [1, 0],
                              [Qt.Key_Up]: [0, 1], [Qt.Key_Down]: [0, -1]}[event.key]
                if (step) {
                    picker.step(step[0], step[1])
                    event.accepted = true
                }
            }

            // White to the hue across, then darkened to black downwards.
            Rectangle {
                anchors.fill: parent
                radius: 8
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 1; color: picker.hueColor }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 8
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: "black" }
                }
            }
            FocusRing {
                anchors.fill: parent
                anchors.margins: -3
                radius: 10
                visible: area.activeFocus
            }
            Rectangle {
                objectName: "saturationValueMarker"
                x: picker.saturation * area.width - width / 2
                y: (1 - picker.value) * area.height - height / 2
                width: 16
                height: 16
                radius: 8
                color: Qt.rgba(picker.color.r, picker.color.g, picker.color.b, 1)
                border.width: 2
                border.color: "white"
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -1
                    radius: width / 2
                    color: "transparent"
                    border.color: Qt.rgba(0, 0, 0, 0.4)
                }
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => {
                    area.forceActiveFocus()
                    area.pick(mouse.x, mouse.y)
                }
                onPositionChanged: mouse => area.pick(mouse.x, mouse.y)
            }
        }

        ColorSlider {
            id: hueSlider
            objectName: "hueSlider"
            Layout.fillWidth: true
            label: "Hue"
            value: picker.hue
            onMoved: picker.hue = hueSlider.value
            trackGradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#FF0000" }
                GradientStop { position: 1 / 6; color: "#FFFF00" }
                GradientStop { position: 2 / 6; color: "#00FF00" }
                GradientStop { position: 3 / 6; color: "#00FFFF" }
                GradientStop { position: 4 / 6; color: "#0000FF" }
                GradientStop { position: 5 / 6; color: "#FF00FF" }
                GradientStop { position: 1; color: "#FF0000" }
            }
        }

        ColorSlider {
            id: alphaSlider
            objectName: "alphaSlider"
            Layout.fillWidth: true
            label: "Alpha"
            value: picker.alpha
            onMoved: picker.alpha = alphaSlider.value
            checkered: true
            trackGradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(picker.color.r, picker.color.g, picker.color.b, 1) }
            }
        }

        RowLayout {
            spacing: 12
            Checkerboard {
                Layout.preferredWidth: 52
                Layout.preferredHeight: 52
                Rectangle {
                    objectName: "colourPreview"
                    anchors.fill: parent
                    color: picker.color
                    border.color: Qt.rgba(1, 1, 1, 0.2)
                }
            }
            ColumnLayout {
                spacing: 2
                DialogText { text: picker.rgbText }
                DialogText { text: picker.hsvText }
                DialogText { text: picker.hslText }
            }
        }

        TextField {
            id: hexField
            objectName: "hexField"
            Layout.fillWidth: true
            placeholderText: "#RRGGBB"
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            font.family: "monospace"
            Accessible.name: "Hex colour"
            Accessible.description: picker.hexError
            background: Rectangle {
                implicitHeight: 36
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: picker.hexError !== "" || hexField.activeFocus ? 2 : 1
                border.color: picker.hexError !== "" ? OV.red
                            : hexField.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
            }
            // Enter or leaving the field takes the text.
            onEditingFinished: dialog.applyHexField()
        }
        DialogText {
            objectName: "hexError"
            visible: picker.hexError !== ""
            text: picker.hexError
            color: OV.red
            font.pixelSize: 12
        }
    }

    footer: DialogFooter {
        DialogButton {
            text: "Cancel"
            onClicked: dialog.close()
        }
        DialogButton {
            text: "Select"
            primary: true
            onClicked: {
                dialog.colorSelected(picker.selectedText)
                dialog.close()
            }
        }
    }
}
