pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The side bar's 44 × 26 mini preview of a deck: its eight slots, four across.
Rectangle {
    id: preview

    // Eight maps with filled, background and icon (DeckListModel's "preview").
    property var slotsPreview: []

    implicitWidth: 44
    implicitHeight: 26
    radius: 4
    color: "#0A0A0A"

    Grid {
        id: grid
        anchors.fill: parent
        anchors.margins: 2
        columns: 4
        spacing: 1.5

        readonly property real cellWidth: (width - 3 * spacing) / 4
        readonly property real cellHeight: (height - spacing) / 2

        Repeater {
            model: preview.slotsPreview
            delegate: Rectangle {
                id: cell
                required property var modelData
                // An application's tile shows that application's icon instead.
                readonly property string appPath: modelData.filled ? modelData.appPath : ""
                width: grid.cellWidth
                height: grid.cellHeight
                radius: 1.5
                color: !modelData.filled ? Qt.rgba(1, 1, 1, 0.05)
                       : appPath !== "" ? "transparent"
                       : modelData.background

                MaterialIcon {
                    anchors.centerIn: parent
                    visible: cell.modelData.filled && cell.appPath === "" && cell.modelData.icon !== ""
                    name: cell.modelData.filled ? cell.modelData.icon : ""
                    size: 4
                }

                MacAppIcon {
                    objectName: "previewAppIcon"
                    anchors.centerIn: parent
                    visible: cell.appPath !== ""
                    appPath: cell.appPath // an empty path is not looked up
                    size: 8
                    fallbackIcon: cell.modelData.filled ? cell.modelData.icon : ""
                    fallbackSize: 4
                }
            }
        }
    }
}
