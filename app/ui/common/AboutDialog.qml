pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// "About Orvane": the version of this build, the licence and the libraries inside.
Dialog {
    id: dialog

    title: "About Orvane"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    padding: 24
    onOpened: closeButton.forceActiveFocus()

    background: Rectangle {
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

    contentItem: ColumnLayout {
        spacing: 10
        Image {
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/assets/app_icon.png"
            sourceSize.width: 72
            sourceSize.height: 72
            Accessible.ignored: true
        }
        DialogText {
            Layout.alignment: Qt.AlignHCenter
            text: "Orvane " + AppInfo.version
            font.pixelSize: 20
            font.bold: true
        }
        DialogText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Your phone as a wireless button deck for this computer."
        }
        DialogText {
            Layout.alignment: Qt.AlignHCenter
            text: AppInfo.licence
            color: Qt.rgba(1, 1, 1, 0.6)
        }
        DialogText {
            Layout.topMargin: 6
            text: "Built with"
            font.bold: true
        }
        Repeater {
            model: AppInfo.libraries
            delegate: DialogText {
                required property string modelData
                text: "\u2022 " + modelData
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
            }
        }
    }

    footer: DialogFooter {
        DialogButton {
            id: closeButton
            text: "Close"
            primary: true
            onClicked: dialog.close()
        }
    }
}
