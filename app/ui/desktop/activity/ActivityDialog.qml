pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// "Activity": the last runs, the newest first: when, which tile, from which phone
// and how it ended. The list takes the keys (arrows move, a screen reader reads
// each run as one sentence); Escape or "Close" leaves.
Dialog {
    id: dialog

    title: "Activity"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, parent ? parent.width - 48 : 560)
    height: Math.min(520, parent ? parent.height - 48 : 520)
    padding: 24
    topPadding: 12
    onOpened: {
        if (runs.count > 0)
            runs.forceActiveFocus()
        else
            closeButton.forceActiveFocus()
    }

    ActivityListModel {
        id: activity
        bridge: Orvane
    }

    background: Rectangle {
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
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

    // A child rather than the contentItem: the list's id must resolve at once.
    Item {
        width: dialog.availableWidth
        height: dialog.availableHeight

        ListView {
            id: runs
            objectName: "activityList"
            anchors.fill: parent
            visible: count > 0
            clip: true
            spacing: 2
            model: activity
            activeFocusOnTab: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: "Recent runs"

            delegate: Rectangle {
                id: run
                required property int index
                required property string when
                required property string tileLabel
                required property string device
                required property int outcome
                required property string message
                required property string spoken
                readonly property bool succeeded: outcome === TileRunState.Succeeded

                width: ListView.view.width
                height: 48
                radius: 8
                color: ListView.isCurrentItem && runs.activeFocus ? Qt.rgba(1, 1, 1, 0.1) : index % 2 ? Qt.rgba(1, 1, 1, 0.03) : "transparent"
                border.width: ListView.isCurrentItem && runs.activeFocus ? 2 : 0
                border.color: OV.teal
                Accessible.role: Accessible.ListItem
                Accessible.name: spoken

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 10

                    MaterialIcon {
                        glyph: run.succeeded ? "check_circle" : "error"
                        size: 18
                        color: run.succeeded ? OV.green : OV.red
                    }
                    Text {
                        Layout.preferredWidth: 86
                        text: run.when
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 12
                        font.family: "monospace"
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: run.tileLabel + "  \u00B7  " + run.device
                            color: "white"
                            font.pixelSize: 13
                            font.bold: true
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        Text {
                            Layout.fillWidth: true
                            text: run.message
                            color: run.succeeded ? Qt.rgba(1, 1, 1, 0.6) : OV.red
                            font.pixelSize: 11
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }

        DialogText {
            objectName: "activityEmpty"
            visible: runs.count === 0
            anchors.centerIn: parent
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "No runs yet. Tiles pressed on a phone show up here."
        }
    }

    footer: DialogFooter {
        DialogButton {
            id: closeButton
            text: "Close"
            primary: true
            onClicked: dialog.close()
        }
    }
}
