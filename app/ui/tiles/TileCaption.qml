import QtQuick
import Orvane

// A tile's label on one line at the foot of its face, cut with "…", in its theme's
// type (the look's caption), with the tile's live reading over it when it has one.
// Screen readers hear both in the tile's own name.
Column {
    id: caption

    property string label: ""
    property string value: ""
    property real tileWidth: 100
    // The type, from the tile's look.
    property tileCaption type
    property color valueColor: type.color

    spacing: 0

    // The type the rest of the views use, for a theme that has none of its own.
    Text {
        id: plain
        visible: false
    }

    Text {
        objectName: "tileLiveValue"
        visible: caption.value !== ""
        width: caption.width
        text: caption.value
        color: caption.valueColor
        font.pixelSize: caption.tileWidth * 0.2
        font.weight: Font.Bold
        font.family: caption.type.monospace ? "monospace" : plain.font.family
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        Accessible.ignored: true
    }

    Text {
        objectName: "tileLabel"
        width: caption.width
        text: caption.label
        color: caption.type.color
        font.pixelSize: caption.tileWidth * 0.14
        font.weight: caption.type.weight
        font.italic: caption.type.italic
        font.capitalization: caption.type.upperCase ? Font.AllUppercase : Font.MixedCase
        font.letterSpacing: caption.type.letterSpacing
        font.family: caption.type.monospace ? "monospace" : plain.font.family
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        Accessible.ignored: true
    }
}
