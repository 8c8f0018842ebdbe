import QtQuick
import QtQuick.Layouts

// A line of a configuration form that explains, with nothing to edit (where a
// plugin's action comes from, or that its plugin is missing).
Text {
    property var field: ({})
    property var inspector
    property int step: -1

    Layout.fillWidth: true
    text: field.label || ""
    color: Qt.rgba(1, 1, 1, 0.55)
    font.pixelSize: 12
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
