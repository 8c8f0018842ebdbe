import QtQuick
import QtQuick.Layouts
import Orvane

// Over the dimmed deck while its link is down and a pairing is held: "Reconnecting…"
// with when the next try is and "Try now", or "Disconnected" with "Reconnect"; and
// "Wake …" while the desktop does not answer. Screen readers hear it as a status.
Rectangle {
    id: banner
    objectName: "linkBanner"

    // "Wake …" was pressed: the text for the toast.
    signal woke(string text)

    LinkNotice {
        id: notice
        bridge: Orvane
    }

    visible: notice.shown
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: "#E61C1C1E"
    border.color: Qt.rgba(1, 1, 1, 0.1)

    RowLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 14
        spacing: 12

        Item {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignTop
            Spinner {
                anchors.fill: parent
                visible: !notice.paused
                lineWidth: 2
                color: OV.amber
            }
            MaterialIcon {
                anchors.centerIn: parent
                visible: notice.paused
                glyph: "link_off"
                size: 18
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "linkBannerTitle"
                Layout.fillWidth: true
                text: notice.title
                color: "white"
                font.pixelSize: 15
                font.bold: true
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "linkBannerDetail"
                Layout.fillWidth: true
                text: notice.detail
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 13
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        ColumnLayout {
            spacing: 6
            DialogButton {
                objectName: "linkBannerAction"
                Layout.fillWidth: true
                text: notice.action
                primary: true
                textColor: "#042B26"
                onClicked: notice.act()
            }
            DialogButton {
                objectName: "linkBannerWake"
                Layout.fillWidth: true
                visible: notice.wake !== ""
                text: notice.wake
                onClicked: banner.woke(notice.wakeDesktop())
            }
        }
    }
}
