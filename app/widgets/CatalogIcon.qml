import QtQuick
import Orvane

// A catalogue entry's icon square: 64 × 64 with corners of 16, the entry's glyph
// at 32 (all in proportion when a narrow grid cell asks for less). Application
// entries draw the generic "apps" glyph; the square's content is the one place
// to put the application's own icon.
Rectangle {
    id: square

    property string icon: ""
    property string appPath: ""
    property real size: 64

    width: size
    height: size
    radius: size / 4
    color: "#2A2A2D"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    MaterialIcon {
        anchors.centerIn: parent
        size: square.size / 2
        glyph: square.appPath !== "" ? "apps" : ""
        name: square.icon
    }
}
