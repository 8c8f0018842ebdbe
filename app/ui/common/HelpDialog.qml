import QtQuick
import QtQuick.Controls
import Orvane

// "Help & Feedback": where to get help and send ideas. The site and the address
// are links; "Visit Website" opens the site from the keyboard.
Dialog {
    id: dialog

    title: "Help & Feedback"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    padding: 24
    onOpened: closeButton.forceActiveFocus()

    background: Rectangle {
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        color: OV.desktopPanel
        radius: 24
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    header: DialogText {
        text: dialog.title
        font.pixelSize: 18
        font.bold: true
        topPadding: 24
        leftPadding: 24
    }

    contentItem: DialogText {
        objectName: "helpText"
        text: AppInfo.helpLinkedText
        textFormat: Text.StyledText
        linkColor: OV.teal
        wrapMode: Text.WordWrap
        Accessible.name: AppInfo.helpText
        onLinkActivated: link => Qt.openUrlExternally(link)
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton // clicks reach the links
            cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    footer: DialogFooter {
        DialogButton {
            objectName: "visitWebsite"
            text: "Visit Website"
            onClicked: Qt.openUrlExternally(AppInfo.supportSite)
        }
        DialogButton {
            id: closeButton
            text: "Close"
            primary: true
            onClicked: dialog.close()
        }
    }
}
