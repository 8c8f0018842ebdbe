pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvane

// The plugins' part of the palette, after the built-in controls: a heading with each
// plugin's name over its actions, then the plugin folders that could not be read
// and why. Entries drag and pick like the grid's.
ColumnLayout {
    id: sections

    property CatalogModel catalogModel
    property CatalogDragProxy dragProxy
    property var geometry: ({})

    spacing: 10

    Repeater {
        model: sections.catalogModel ? sections.catalogModel.pluginSections : []
        delegate: ColumnLayout {
            id: section
            required property var modelData
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8

            Text {
                text: section.modelData.title
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 11
                font.bold: true
                font.capitalization: Font.AllUppercase
                Accessible.role: Accessible.Heading
                Accessible.name: section.modelData.title
            }
            Flow {
                Layout.fillWidth: true
                spacing: sections.geometry.spacing || 12
                Repeater {
                    model: section.modelData.entries
                    delegate: CatalogItem {
                        required property var modelData
                        label: modelData.label
                        icon: modelData.icon
                        picture: modelData.picture
                        actionJson: modelData.actionJson
                        width: sections.geometry.cellWidth || 64
                        height: sections.geometry.cellHeight || 90
                        activeFocusOnTab: true
                        dragProxy: sections.dragProxy
                        selected: modelData.entryKey === sections.catalogModel.selectedKey
                        onPicked: sections.catalogModel.togglePluginSelection(modelData.entryKey, modelData.actionJson)
                    }
                }
            }
        }
    }

    Repeater {
        model: sections.catalogModel && sections.catalogModel.tab === CatalogModel.Controls ? sections.catalogModel.pluginProblems : []
        delegate: Text {
            required property var modelData
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: "Plugin not loaded: " + modelData.folder + " \u2014 " + modelData.error
            color: OV.amber
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
