import QtQuick
import Orvane

// The home view of the phone shell: the deck pages while the link is up, the
// pairing entry while it is down.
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
