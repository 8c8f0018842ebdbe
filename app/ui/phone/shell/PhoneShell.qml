import QtQuick
import Orvane

// The phone side's root screen. The root view puts the first-run gate inside it,
// which shows `content` once the phone is set up.
Rectangle {
    id: shell
    objectName: "phoneShell"
    color: "black"

    readonly property Component content: Component {
        PhoneShellContent {}
    }
}
