import QtQuick
import Orvane

// A catalogue entry's icon square: 64 × 64 with corners of 16, the entry's glyph
// at 32. Application entries draw the generic "apps" glyph; the square's content
// is the one place to put the application's own icon.
Rectangle {
    id: square

    property string icon: ""
    property string appPath: ""

    width: 64
    height: 64
    radius: 16
    color: "#2A2A2D"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    MaterialIcon {
        anchors.centerIn: parent
        size: 32
        glyph: square.appPath !== "" ? "apps" : ""
        name: square.icon
    }
}
