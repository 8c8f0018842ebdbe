pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// A catalogue entry's icon square: 64 × 64 with corners of 16, the entry's glyph
// at 32 (all in proportion when a narrow grid cell asks for less). Application
// entries show the application's own icon, with the generic "apps" glyph while it
// has none.
Rectangle {
    id: square

    property string icon: ""
    property string appPath: ""
    // A plugin's own picture for its action (a data URL), drawn in place of the glyph.
    property string picture: ""
    property real size: 64

    width: size
    height: size
    radius: size / 4
    color: "#2A2A2D"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    MaterialIcon {
        anchors.centerIn: parent
        visible: square.appPath === "" && square.picture === ""
        size: square.size / 2
        name: square.icon
    }

    Image {
        anchors.centerIn: parent
        visible: square.picture !== ""
        width: square.size * 0.6
        height: width
        source: square.picture
        sourceSize.width: 128
        sourceSize.height: 128
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }

    Repeater {
        model: square.appPath !== "" ? 1 : 0
        MacAppIcon {
            x: (square.width - width) / 2
            y: (square.height - height) / 2
            appPath: square.appPath
            size: square.size
            fallbackIcon: "apps"
            fallbackSize: square.size / 2
        }
    }
}
