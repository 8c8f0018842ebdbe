import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// An on/off setting of a configuration form; stored at once.
RowLayout {
    id: row

    property var field: ({})
    property TileInspector inspector
    property int step: -1

    spacing: 8

    Text {
        Layout.fillWidth: true
        text: row.field.label || ""
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 12
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    Switch {
        id: toggle
        objectName: "configSwitch:" + (row.field.key || "")
        checked: row.field.hasValue === true
        activeFocusOnTab: true
        Accessible.role: Accessible.CheckBox
        Accessible.name: row.field.label || ""
        Accessible.checkable: true
        Accessible.checked: checked
        onToggled: row.inspector.editSwitch(row.step, row.field.key, checked)
    }
}
