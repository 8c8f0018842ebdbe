pragma ComponentBehavior: Bound
import QtQuick
import Orvane

// The phone's deck view: one page per deck, swiped sideways; the status dot that
// opens the bottom sheet, the page markers, and an upward fling for the sheet.
Item {
    id: home
    objectName: "phoneHome"

    property real safeLeft: 0
    property real safeRight: 0
    // The band under the tiles: the page's name, its markers, the status dot and the
    // run's toast, which so covers no tile.
    readonly property real bottomBand: 64
    signal runRequested(var tile)
    signal sheetRequested()
    signal toastRequested(string text, color background, string glyph)

    readonly property bool offline: !Orvane.linkUp

    // Pages follow the store's active deck (a swipe, "forceDeck"); a swipe that
    // settles on a page makes its deck the active one.
    function followActiveDeck() {
        const index = Orvane.decks.indexOf(Orvane.activeDeckId)
        if (index >= 0 && index !== pages.currentIndex && !pages.moving)
            pages.currentIndex = index
    }

    // The arrow keys turn the page (a desktop user's swipe) and take the focus along.
    function turnPage(step) {
        const next = pages.currentIndex + step
        const row = Orvane.decks.get(next)
        if (next < 0 || !row || row.deckId === undefined)
            return
        pages.currentIndex = next
        Orvane.setActiveDeck(row.deckId)
        if (pages.currentItem)
            pages.currentItem.focusFirstTile()
    }
    Keys.onLeftPressed: turnPage(-1)
    Keys.onRightPressed: turnPage(1)
    // The deck is the screen: keys come here (and bubble up from a focused tile).
    Component.onCompleted: forceActiveFocus()

    // An upward fling anywhere on the pages opens the sheet; the touch itself goes
    // on to the tiles and the pages.
    FlingArea {
        anchors.fill: parent
        onUpwardFling: home.sheetRequested()

        ListView {
            id: pages
            objectName: "phonePages"
            anchors.fill: parent
            visible: Orvane.hasActiveDeck
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 250
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: false // the arrows turn pages through turnPage
            clip: true
            model: Orvane.decks
            Component.onCompleted: {
                const index = Orvane.decks.indexOf(Orvane.activeDeckId)
                if (index >= 0)
                    positionViewAtIndex(index, ListView.Beginning)
                currentIndex = Math.max(0, index)
            }
            onMovementEnded: {
                const row = Orvane.decks.get(currentIndex)
                if (row && row.deckId !== undefined)
                    Orvane.setActiveDeck(row.deckId)
            }
            delegate: PhoneDeckPage {
                required deckId
                required property int index
                width: pages.width
                height: pages.height
                current: index === pages.currentIndex
                offline: home.offline
                insetLeft: 24 + home.safeLeft
                insetRight: 24 + home.safeRight
                insetBottom: home.bottomBand
                onTileTapped: tile => home.runRequested(tile)
            }
        }
    }

    Connections {
        target: Orvane
        function onStateChanged() { home.followActiveDeck() }
    }

    Text {
        objectName: "pageName"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: markers.top
        anchors.bottomMargin: 8
        width: Math.min(implicitWidth, parent.width - 120)
        visible: Orvane.hasActiveDeck
        text: Orvane.activeDeckName
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 13
        font.weight: Font.Medium
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: Orvane.decks.count > 1
            ? "Page " + (pages.currentIndex + 1) + " of " + Orvane.decks.count + ": " + text : "Page: " + text
    }

    Row {
        id: markers
        objectName: "pageMarkers"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        height: 4
        spacing: 6
        visible: Orvane.decks.count > 1
        Repeater {
            model: Orvane.decks
            delegate: Rectangle {
                required property bool isActive
                width: isActive ? 16 : 4
                height: 4
                radius: 2
                color: isActive ? "white" : Qt.rgba(1, 1, 1, 0.3)
                Behavior on width { NumberAnimation { duration: 200 } }
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }

    // While the link is down and a pairing is held: "Reconnecting…" over the dimmed deck.
    LinkBanner {
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 24, 420)
        z: 2
        onWoke: text => home.toastRequested(text, OV.amber, "bolt")
    }

    // The status dot: 8 wide, with a touch area a finger can hit.
    Item {
        id: statusDot
        objectName: "statusDot"
        width: 48
        height: 48
        x: 24 + home.safeLeft + 4 - width / 2
        y: home.height - 8 - 4 - height / 2
        Accessible.role: Accessible.Button
        Accessible.name: "Connection: " + Orvane.linkStatusText
        Accessible.onPressAction: home.sheetRequested()
        activeFocusOnTab: true
        Keys.onReturnPressed: home.sheetRequested()
        Keys.onSpacePressed: home.sheetRequested()

        Dot {
            anchors.centerIn: parent
            width: 8
            height: 8
            color: Orvane.linkUp ? OV.green : OV.red
        }
        MouseArea {
            anchors.fill: parent
            onClicked: home.sheetRequested()
        }
    }
}
