import QtQuick
import QtQuick.Layouts
import Orvane

// A key combination of a configuration form: pressed into the capture field or
// set with the modifier toggles; stored at once.
ColumnLayout {
    id: hotkey

    property var field: ({})
    property TileInspector inspector
    property int step: -1

    readonly property var values: field.hotkey || ({})

    spacing: 6

    FieldCaption {
        text: hotkey.field.label || ""
    }
    HotkeyField {
        Layout.fillWidth: true
        hotkeyKey: hotkey.values.hotkeyKey || ""
        cmd: hotkey.values.hotkeyCmd === true
        shift: hotkey.values.hotkeyShift === true
        opt: hotkey.values.hotkeyOpt === true
        ctrl: hotkey.values.hotkeyCtrl === true
        onEdited: values => hotkey.inspector.editHotkey(hotkey.step, hotkey.field.key, values)
    }
}
