import QtQuick
import Orvane

// One Material Icons glyph: by icon name (as stored on tiles, through the icon
// table) or by glyph name with its style ("play_arrow_rounded").
Text {
    id: icon

    property string name: ""
    property string glyph: ""
    property real size: 24

    readonly property var _resolved: glyph !== "" ? Icons.glyph(glyph) : Icons.forIcon(name)

    text: _resolved.text
    font.family: _resolved.family
    font.pixelSize: size
    color: "white"
    textFormat: Text.PlainText
    Accessible.ignored: true
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
