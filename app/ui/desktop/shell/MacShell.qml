import QtQuick
import QtQuick.Layouts
import Orvane

// The desktop window's main screen: the side bar with the pages and the designer.
// The root view puts the first-run gate inside it, which shows `content` once the
// desktop is set up.
Rectangle {
    id: shell
    objectName: "macShell"
    color: OV.desktopWindow

    readonly property Component content: Component {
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
