import QtQuick
import QtQuick.Layouts
import Orvane

// The home view of the phone shell: the deck pages while the link is up, the
// pairing entry while it is down; over the pages, after pairing by a typed code, the
// verification text to compare with the desktop's.
Item {
    id: view
    objectName: "phoneHomeView"

    property bool showDeck: false
    property real safeLeft: 0
    property real safeRight: 0
    signal paired()
    signal closed()
    signal toastRequested(string text, color background, string glyph)
    signal runRequested(var tile)
    signal sheetRequested()

    Loader {
        id: shown
        anchors.fill: parent
        sourceComponent: view.showDeck ? home : welcome
        onLoaded: {
            if (view.showDeck) {
                item.safeLeft = Qt.binding(() => view.safeLeft)
                item.safeRight = Qt.binding(() => view.safeRight)
            }
        }
    }
    Component {
        id: home
        PhoneHome {}
    }

    Rectangle {
        objectName: "verificationBanner"
        visible: view.showDeck && Orvane.verificationPending
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        z: 2
        radius: 16
        color: "#1F3A38"
        border.color: Qt.rgba(OV.teal.r, OV.teal.g, OV.teal.b, 0.6)
        implicitHeight: banner.implicitHeight + 32
        ColumnLayout {
            id: banner
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: "Encrypted link"
                color: "white"
                font.pixelSize: 16
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "verificationText"
                Layout.fillWidth: true
                text: "Check that " + Orvane.macName + " shows " + Orvane.verificationText + "."
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 14
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: "If it shows other digits, pair again."
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 12
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            OVButton {
                objectName: "verificationDone"
                Layout.fillWidth: true
                label: "They match"
                onTapped: Orvane.confirmVerification()
            }
        }
    }
    Component {
        id: welcome
        PhoneWelcome {}
    }
    Connections {
        target: shown.item
        ignoreUnknownSignals: true
        function onRunRequested(tile) { view.runRequested(tile) }
        function onSheetRequested() { view.sheetRequested() }
        function onPaired() { view.paired() }
        function onClosed() { view.closed() }
        function onToastRequested(text, background, glyph) { view.toastRequested(text, background, glyph) }
    }
}
