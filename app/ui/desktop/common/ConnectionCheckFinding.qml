import QtQuick
import QtQuick.Layouts
import Orvane

// One finding of the connection check: an icon by its severity, its title and
// detail, and the command that fixes it with a "Copy" button.
Rectangle {
    id: row

    property int severity: ConnectionCheckView.Ok
    property string title: ""
    property string detail: ""
    property string command: ""
    signal copyRequested()

    readonly property color tint: severity === ConnectionCheckView.Problem ? OV.coral
                                : severity === ConnectionCheckView.Warning ? OV.amber : OV.green

    implicitHeight: body.implicitHeight + 20
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.04)
    border.color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.35)

    RowLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 10

        MaterialIcon {
            Layout.alignment: Qt.AlignTop
            glyph: row.severity === ConnectionCheckView.Problem ? "error_outline"
                 : row.severity === ConnectionCheckView.Warning ? "warning_amber" : "check_circle"
            color: row.tint
            size: 20
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            DialogText {
                Layout.fillWidth: true
                text: row.title
                font.bold: true
                wrapMode: Text.Wrap
            }
            DialogText {
                Layout.fillWidth: true
                visible: row.detail !== ""
                text: row.detail
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                visible: row.command !== ""
                spacing: 6
                TextEdit {
                    objectName: "connectionCheckCommand"
                    Layout.fillWidth: true
                    text: row.command
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    color: "white"
                    font.family: "monospace"
                    font.pixelSize: 12
                    activeFocusOnTab: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Command: " + text
                }
                IconButton {
                    glyph: "content_copy"
                    name: "Copy command"
                    onClicked: row.copyRequested()
                }
            }
        }
    }
}
