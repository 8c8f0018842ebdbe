import QtQuick
import QtQuick.Layouts
import Orvane

// The desktop window's main screen: the side bar with the pages and the designer.
Rectangle {
    id: shell
    objectName: "macShell"
    color: OV.desktopWindow

    FirstRunGate {
        anchors.fill: parent
        shell: content
    }

    Component {
        id: content
        RowLayout {
            objectName: "macShellContent"
            spacing: 0

            MacSideBar {
                Layout.preferredWidth: 260
                Layout.fillHeight: true
                Layout.margins: 16
            }

            DesignMainArea {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
