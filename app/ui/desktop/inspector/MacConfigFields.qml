pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvane

// The configuration form of a tile (`step` -1) or of one of its macro steps: one
// control per field the inspector lists; each control hands its edits straight to
// the inspector. Controls are loaded by URL: the step editor holds forms itself.
ColumnLayout {
    id: form

    property TileInspector inspector
    property var fields: []
    property int step: -1

    readonly property var _views: ({
        "choice": "ConfigChoiceField.qml",
        "folder": "ConfigFolderField.qml",
        "steps": "MacroStepEditor.qml",
        "hotkey": "ConfigHotkeyField.qml",
        "toggle": "ConfigSwitchField.qml",
        "note": "ConfigNoteField.qml",
        "suggest": "ConfigSuggestField.qml"
    })

    spacing: 14

    Repeater {
        model: form.fields
        delegate: Loader {
            id: row
            required property var modelData
            Layout.fillWidth: true
            // Each control gets its field once: the form is rebuilt when a field changes.
            Component.onCompleted: row.setSource(Qt.resolvedUrl(form._views[modelData.kind] || "ConfigTextField.qml"), {
                field: modelData,
                inspector: form.inspector,
                step: form.step
            })
        }
    }
}
