import QtQuick
import QtQuick.Layouts
import Orvane

// A key combination of a configuration form.
ColumnLayout {
    id: hotkey

    property var field: ({})
    property TileInspector inspector
    property int step: -1

    FieldCaption {
        text: hotkey.field.label || ""
    }
}
