import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Orvane

// A folder path: typed, or picked with the platform's folder chooser.
ColumnLayout {
    id: row

    property var field: ({})
    property TileInspector inspector
    property int step: -1

    spacing: 6

    FieldCaption {
        text: row.field.label || ""
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        TextField {
            id: path
            objectName: "configField:" + (row.field.key || "")
            Layout.fillWidth: true
            text: row.field.text || ""
            placeholderText: row.field.hint || ""
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            selectByMouse: true
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.name: row.field.label || ""
            background: Rectangle {
                implicitHeight: 34
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.color: path.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
            }
            Component.onCompleted: cursorPosition = length
            onTextEdited: row.inspector.editText(row.step, row.field.key, text)
        }
        DialogButton {
            text: "Choose\u2026"
            Accessible.name: "Choose folder"
            onClicked: chooser.open()
        }
    }

    FolderDialog {
        id: chooser
        title: "Choose a folder"
        parentWindow: row.Window.window
        onAccepted: row.inspector.editFolder(row.step, row.field.key, selectedFolder)
    }
}
