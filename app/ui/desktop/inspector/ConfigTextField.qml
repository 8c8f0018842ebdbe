import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// One text input of a configuration form: starts with the stored text (cursor at
// the end) and reports every change. Multi-line fields show up to three lines; a
// password field starts empty and never shows what is stored.
ColumnLayout {
    id: row

    property var field: ({})
    property TileInspector inspector
    property int step: -1

    function edited(text: string) {
        if (field.kind === "number")
            inspector.editNumber(step, field.key, text)
        else
            inspector.editText(step, field.key, text)
    }

    readonly property bool multiline: field.multiline === true
    readonly property bool password: field.kind === "password"

    spacing: 6

    FieldCaption {
        text: row.field.label || ""
    }

    TextField {
        id: line
        objectName: "configField:" + (row.field.key || "")
        visible: !row.multiline
        Layout.fillWidth: true
        text: row.password ? "" : (row.field.text || "")
        placeholderText: row.field.hint || ""
        echoMode: row.password ? TextInput.Password : TextInput.Normal
        inputMethodHints: row.field.kind === "number" ? Qt.ImhFormattedNumbersOnly
                                                      : (row.password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone)
        font.family: row.field.mono ? "monospace" : font.family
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
            border.color: line.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
        }
        Component.onCompleted: cursorPosition = length
        onTextEdited: row.edited(text)
    }

    ScrollView {
        id: areaScroll
        visible: row.multiline
        Layout.fillWidth: true
        contentWidth: availableWidth
        // Up to three lines before it scrolls.
        Layout.preferredHeight: Math.min(area.implicitHeight, area.font.pixelSize * 1.45 * 3 + area.topPadding + area.bottomPadding)
        TextArea {
            id: area
            objectName: "configArea:" + (row.field.key || "")
            property bool ready: false
            text: row.field.text || ""
            placeholderText: row.field.hint || ""
            font.family: row.field.mono ? "monospace" : font.family
            wrapMode: TextEdit.Wrap
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            selectByMouse: true
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.name: row.field.label || ""
            background: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.color: area.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
            }
            // TextArea has no textEdited; changes before completion are the starting text.
            Component.onCompleted: {
                cursorPosition = length
                ready = true
            }
            onTextChanged: if (ready) row.edited(text)
        }
    }
}
