import QtQuick
import QtQuick.Layouts
import Orvane

// A list of a configuration form; a choice is stored at once.
ColumnLayout {
    id: choice

    property var field: ({})
    property TileInspector inspector
    property int step: -1

    spacing: 6

    FieldCaption {
        text: choice.field.label || ""
    }
    InspectorComboBox {
        Layout.fillWidth: true
        objectName: "configChoice:" + (choice.field.key || "")
        entries: choice.field.choices || []
        chosenIndex: choice.field.chosen === undefined ? -1 : choice.field.chosen
        accessibleName: choice.field.label || ""
        onChosen: index => choice.inspector.editChoice(choice.step, choice.field.key, index)
    }
}
