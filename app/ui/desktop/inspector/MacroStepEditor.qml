pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvane

// A macro's steps: each in a box with its kind, a remove button and its own form,
// then "Add sub-action".
ColumnLayout {
    id: editor

    property TileInspector inspector
    property var field: ({})
    property int step: -1 // steps never nest; kept for the form's loader

    spacing: 10

    FieldCaption {
        text: "Steps"
    }

    Repeater {
        model: editor.field.steps || []
        delegate: Rectangle {
            id: stepBox
            required property var modelData
            required property int index
            Layout.fillWidth: true
            implicitHeight: stepColumn.implicitHeight + 20
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.04)
            border.color: Qt.rgba(1, 1, 1, 0.1)
            Accessible.role: Accessible.Grouping
            Accessible.name: "Step " + (index + 1)

            ColumnLayout {
                id: stepColumn
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 10
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    InspectorComboBox {
                        Layout.fillWidth: true
                        objectName: "stepKind:" + stepBox.index
                        entries: editor.inspector ? editor.inspector.stepKindChoices : []
                        chosenIndex: stepBox.modelData.kindIndex
                        showIcons: true
                        accessibleName: "Action"
                        onChosen: index => editor.inspector.setStepKind(stepBox.index, index)
                    }
                    IconButton {
                        objectName: "removeStep:" + stepBox.index
                        name: "Remove step " + (stepBox.index + 1)
                        glyph: "delete_outline"
                        glyphColor: OV.red
                        onClicked: editor.inspector.removeStep(stepBox.index)
                    }
                }
                // The step's own form; loaded by URL because the form holds this editor.
                Loader {
                    id: nested
                    Layout.fillWidth: true
                    Component.onCompleted: nested.setSource(Qt.resolvedUrl("MacConfigFields.qml"), {
                        inspector: editor.inspector,
                        step: stepBox.index,
                        fields: stepBox.modelData.fields
                    })
                }
            }
        }
    }

    DialogButton {
        objectName: "addSubAction"
        text: "Add sub-action"
        onClicked: editor.inspector.addStep()
    }
}
