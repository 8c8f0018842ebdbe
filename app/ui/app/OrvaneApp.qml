import QtQuick
import Orvane

// The root view: the desktop shell or the phone shell, each behind the first-run gate.
Item {
    id: root
    objectName: "orvaneApp"

    property bool isMac: Orvane.isMac
    // What the gate shows (GateStage).
    readonly property int stage: Orvane.gate

    Loader {
        anchors.fill: parent
        sourceComponent: root.isMac ? macShell : phoneShell
    }

    Component {
        id: macShell
        MacShell {
            id: mac
            FirstRunGate {
                anchors.fill: parent
                shell: mac.content
            }
        }
    }

    Component {
        id: phoneShell
        PhoneShell {
            id: phone
            FirstRunGate {
                anchors.fill: parent
                shell: phone.content
            }
        }
    }
}
