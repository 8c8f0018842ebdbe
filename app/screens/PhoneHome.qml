pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvane

// The phone's deck view: the link state, the active deck's eight slots (two
// columns upright, four across when turned) and the result toast of a run.
Item {
    id: home
    objectName: "phoneShellContent"

    readonly property bool portrait: height >= width
    readonly property int columns: portrait ? 2 : 4
    readonly property int rows: portrait ? 4 : 2
    readonly property var visual: OV.connVisual(Orvane.connectionStatus)

    ColumnLayout {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Dot { color: home.visual.color }
            Text {
                text: home.visual.label
                color: home.visual.color
                font.pixelSize: 13
                font.bold: true
            }
            Item { Layout.fillWidth: true }
            Text {
                text: Orvane.macName
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 13
                elide: Text.ElideRight
                Layout.maximumWidth: home.width / 2
            }
        }

        // Why the phone is no longer paired ("Pairing expired. Enter a new code.").
        Text {
            objectName: "phonePairingNotice"
            Layout.fillWidth: true
            visible: text !== "" && !Orvane.linkUp
            text: Orvane.pairingNotice
            color: OV.amber
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }

        Text {
            Layout.fillWidth: true
            text: Orvane.activeDeckName
            color: "white"
            font.pixelSize: 26
            font.bold: true
            elide: Text.ElideRight
        }
    }

    Grid {
        id: grid
        anchors.top: header.bottom
        anchors.bottom: markers.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        columns: home.columns
        spacing: 16

        readonly property real cellWidth: (width - (home.columns - 1) * spacing) / home.columns
        readonly property real cellHeight: (height - (home.rows - 1) * spacing) / home.rows

        Repeater {
            model: Orvane.activeSlots
            delegate: Item {
                id: slot
                required property int index
                required property bool filled
                required property string tileId
                required property string faceIcon
                required property color accent
                required property string runState
                required property bool requiresConfirmation

                objectName: "phoneSlot" + index
                width: grid.cellWidth
                height: grid.cellHeight
                readonly property real side: Math.max(0, Math.min(width, height) - 12)

                Rectangle {
                    anchors.centerIn: parent
                    visible: !slot.filled
                    width: slot.side
                    height: slot.side
                    radius: Math.min(44, slot.side / 2)
                    color: "#1C1C1E"
                    border.color: Qt.rgba(1, 1, 1, 0.05)
                }

                DeckTileView {
                    anchors.centerIn: parent
                    visible: slot.filled
                    width: slot.side
                    height: slot.side
                    faceIcon: slot.faceIcon
                    accent: slot.accent
                    runState: slot.runState
                    offline: !Orvane.linkUp
                    requiresConfirmation: slot.requiresConfirmation
                    onTapped: Orvane.runTile(slot.tileId)
                }
            }
        }
    }

    Row {
        id: markers
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        height: 16
        spacing: 6
        visible: Orvane.decks.count > 1
        Repeater {
            model: Orvane.decks
            delegate: Rectangle {
                required property bool isActive
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: isActive ? 16 : 4
                height: 4
                radius: 2
                color: isActive ? "white" : Qt.rgba(1, 1, 1, 0.3)
                Behavior on width { NumberAnimation { duration: 200 } }
            }
        }
    }

    Dot {
        x: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        width: 8
        height: 8
        color: Orvane.linkUp ? OV.green : OV.red
    }

    Toast {
        id: toast
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        width: Math.min(parent.width - 48, 420)
    }

    Connections {
        target: Orvane
        function onRunFinished(tileId, message, status) {
            if (status === "success")
                toast.show(message, "#14694F", "check")
            else if (status === "offline")
                toast.show("Offline \u2014 Mac unreachable", "#8A5A00", "wifi_off")
            else
                toast.show(message, "#B4231B", "close")
        }
    }
}
