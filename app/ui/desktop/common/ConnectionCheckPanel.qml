pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The connection check's body: it runs once shown and on "Check again"; each finding
// shows its severity, what was found and, when there is one, the command that fixes
// it (selectable, with "Copy").
ColumnLayout {
    id: panel
    objectName: "connectionCheckPanel"

    signal closeRequested()

    ConnectionCheckView {
        id: check
        bridge: Orvane
    }
    Component.onCompleted: {
        check.run()
        closeButton.forceActiveFocus()
    }

    spacing: 12

    DialogText {
        Layout.fillWidth: true
        text: "Connection check"
        font.pixelSize: 18
        font.bold: true
        Accessible.role: Accessible.Heading
    }
    DialogText {
        objectName: "connectionCheckSummary"
        Layout.fillWidth: true
        text: check.running ? "Checking\u2026" : check.summary
        color: check.hasProblem ? OV.coral : Qt.rgba(1, 1, 1, 0.7)
        wrapMode: Text.Wrap
    }

    ScrollView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: findingsColumn.implicitHeight
        clip: true
        contentWidth: availableWidth

        ColumnLayout {
            id: findingsColumn
            width: parent.width
            spacing: 10

            Repeater {
                model: check.findings
                delegate: ConnectionCheckFinding {
                    required property var modelData
                    Layout.fillWidth: true
                    severity: modelData.severity
                    title: modelData.title
                    detail: modelData.detail
                    command: modelData.command
                    onCopyRequested: check.copyToClipboard(modelData.command)
                }
            }
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignRight
        spacing: 8
        DialogButton {
            objectName: "connectionCheckAgain"
            text: "Check again"
            enabled: !check.running
            onClicked: check.run()
        }
        DialogButton {
            id: closeButton
            objectName: "connectionCheckClose"
            text: "Close"
            primary: true
            onClicked: panel.closeRequested()
        }
    }
}
