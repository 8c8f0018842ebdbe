import QtQuick
import QtQuick.Layouts
import Orvane

// "Test": runs the tile on this computer now; the outcome shows under the button.
ColumnLayout {
    id: row

    property int status: TileRunState.Idle
    property string message: ""
    signal testRequested()

    spacing: 6

    DialogButton {
        objectName: "testRun"
        Layout.fillWidth: true
        primary: true
        enabled: row.status !== TileRunState.Running
        text: row.status === TileRunState.Running ? "Testing\u2026" : "Test"
        Accessible.name: "Test"
        onClicked: row.testRequested()
    }

    Text {
        objectName: "testOutcome"
        visible: row.status !== TileRunState.Idle && row.message !== ""
        Layout.fillWidth: true
        text: row.message
        color: row.status === TileRunState.Succeeded ? OV.green : row.status === TileRunState.Failed ? OV.red : Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
