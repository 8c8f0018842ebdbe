pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// A name typed or picked from the list the tile's OBS reports (its scenes or its
// sources); the list is asked for when the field appears and with "Refresh".
ColumnLayout {
    id: row

    property var field: ({})
    property TileInspector inspector
    property int step: -1

    spacing: 6

    ObsNameSuggestions {
        id: names
        inspector: row.inspector
        step: row.step
        list: row.field.suggestions || ""
    }

    FieldCaption {
        text: row.field.label || ""
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        ComboBox {
            id: box
            objectName: "configSuggest:" + (row.field.key || "")
            Layout.fillWidth: true
            implicitHeight: 34
            editable: true
            model: names.names
            activeFocusOnTab: true
            Accessible.role: Accessible.ComboBox
            Accessible.name: row.field.label || ""
            Accessible.description: names.note
            Component.onCompleted: {
                currentIndex = -1
                editText = row.field.text || ""
            }
            onActivated: index => row.inspector.editText(row.step, row.field.key, names.names[index])

            contentItem: TextField {
                objectName: "configField:" + (row.field.key || "")
                text: box.editText
                placeholderText: row.field.hint || ""
                color: "white"
                placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
                selectByMouse: true
                leftPadding: 10
                background: null
                Accessible.role: Accessible.EditableText
                Accessible.name: row.field.label || ""
                onTextEdited: row.inspector.editText(row.step, row.field.key, text)
            }
            background: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.color: box.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
            }
        }

        IconButton {
            objectName: "refreshSuggestions:" + (row.field.key || "")
            glyph: "refresh"
            name: "Ask OBS for the list again"
            enabled: names.status !== TileRunState.Running
            onClicked: names.refresh()
        }
    }

    Text {
        objectName: "suggestNote:" + (row.field.key || "")
        visible: text !== ""
        Layout.fillWidth: true
        text: names.note
        color: names.status === TileRunState.Failed ? OV.red : Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Component.onCompleted: names.refresh()
}
