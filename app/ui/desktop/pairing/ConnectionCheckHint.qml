import QtQuick
import QtQuick.Layouts
import Orvane

// Under a pairing code that has been up a while with no phone linked: a pointer to
// the connection check, which says why phones might not get through.
RowLayout {
    id: hint
    objectName: "connectionCheckHint"

    required property PairingCodeState code

    visible: code.checkHintShown
    spacing: 8

    MaterialIcon {
        glyph: "help_outline"
        size: 18
        color: OV.amber
    }
    Text {
        Layout.fillWidth: true
        text: "No phone yet? The connection check looks for what keeps it out."
        color: Qt.rgba(1, 1, 1, 0.75)
        font.pixelSize: 13
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    ConnectionCheckButton {
        text: "Check"
        color: OV.amber
    }
}
