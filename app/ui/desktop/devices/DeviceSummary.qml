import QtQuick
import QtQuick.Layouts
import Orvane

// One paired phone in the devices card: its name, the link's status with its dot,
// whether its link is encrypted (with the verification text), and "model · os".
ColumnLayout {
    id: summary

    property string name: "Phone"
    property string summaryDetail: "Phone \u00B7 OS"
    // "" for the stand-in shown while no phone is paired.
    property string securityText: ""
    property int security: DeviceListModel.NotEncrypted
    readonly property var linkVisual: OV.connVisual(Orvane.connectionStatus)

    spacing: 2

    Text {
        Layout.fillWidth: true
        text: summary.name
        color: "white"
        font.bold: true
        font.pixelSize: 14
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Row {
        spacing: 6
        Dot {
            anchors.verticalCenter: parent.verticalCenter
            color: summary.linkVisual.color
        }
        Text {
            text: Orvane.linkStatusText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
        }
    }
    Row {
        visible: summary.securityText !== ""
        spacing: 4
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: summary.security === DeviceListModel.Encrypted ? "lock" : "lock_open"
            size: 12
            color: summary.security === DeviceListModel.Encrypted ? OV.teal : OV.amber
        }
        Text {
            objectName: "deviceSecurity"
            visible: text !== ""
            text: summary.securityText
            color: summary.security === DeviceListModel.Encrypted ? OV.teal : OV.amber
            font.pixelSize: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Text {
        Layout.fillWidth: true
        text: summary.summaryDetail
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 11
        elide: Text.ElideRight
    }
}
