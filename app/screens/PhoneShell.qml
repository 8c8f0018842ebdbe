import QtQuick
import Orvane

// The phone side's root screen, behind the first-run gate.
Rectangle {
    id: shell
    objectName: "phoneShell"
    color: "black"

    FirstRunGate {
        anchors.fill: parent
        shell: content
    }

    Component {
        id: content
        PhoneShellContent {}
    }
}
