pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Orvane

// The nine named tile colours and the custom one, in a wrapping row; the chosen
// one wears a white ring.
Flow {
    id: swatches

    property string colorText: ""
    property var names: []
    property bool customChosen: false
    signal nameChosen(string name)
    signal customRequested()

    spacing: 8

    Repeater {
        model: swatches.names
        delegate: AbstractButton {
            id: swatch
            required property string modelData
            readonly property var look: OV.tile(modelData)
            objectName: "swatch:" + modelData
            width: 28
            height: 28
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: modelData
            Accessible.checkable: true
            Accessible.checked: swatches.colorText === modelData
            background: Rectangle {
                radius: width / 2
                color: swatch.look.background
                border.width: swatches.colorText === swatch.modelData ? 2 : (swatch.visualFocus ? 2 : 0)
                border.color: swatch.visualFocus && swatches.colorText !== swatch.modelData ? OV.teal : "white"
            }
            onClicked: swatches.nameChosen(modelData)
        }
    }

    AbstractButton {
        id: custom
        objectName: "swatch:custom"
        width: 28
        height: 28
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: "Custom colour"
        Accessible.checkable: true
        Accessible.checked: swatches.customChosen
        background: Rectangle {
            radius: width / 2
            color: swatches.customChosen ? swatches.colorText : Qt.rgba(1, 1, 1, 0.08)
            border.width: swatches.customChosen || custom.visualFocus ? 2 : 1
            border.color: custom.visualFocus && !swatches.customChosen ? OV.teal
                                                                       : (swatches.customChosen ? "white" : Qt.rgba(1, 1, 1, 0.3))
            MaterialIcon {
                anchors.centerIn: parent
                visible: !swatches.customChosen
                glyph: "colorize"
                size: 14
                color: Qt.rgba(1, 1, 1, 0.8)
            }
        }
        onClicked: swatches.customRequested()
    }
}
