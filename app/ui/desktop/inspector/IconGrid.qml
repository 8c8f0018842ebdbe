pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Orvane

// The icon choices in a wrapping grid; the tile's own icon is highlighted.
Flow {
    id: grid

    property var icons: []
    property string current: ""
    signal iconChosen(string name)

    spacing: 6

    Repeater {
        model: grid.icons
        delegate: AbstractButton {
            id: choice
            required property string modelData
            objectName: "icon:" + modelData
            width: 36
            height: 36
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: modelData
            Accessible.checkable: true
            Accessible.checked: grid.current === modelData
            background: Rectangle {
                radius: 8
                color: grid.current === choice.modelData ? Qt.rgba(0, 0.8, 0.7, 0.25) : Qt.rgba(1, 1, 1, 0.05)
                border.width: grid.current === choice.modelData || choice.visualFocus ? 2 : 0
                border.color: choice.visualFocus ? "white" : OV.teal
            }
            contentItem: MaterialIcon {
                name: choice.modelData
                size: 20
                color: grid.current === choice.modelData ? OV.teal : Qt.rgba(1, 1, 1, 0.85)
            }
            onClicked: grid.iconChosen(modelData)
        }
    }
}
