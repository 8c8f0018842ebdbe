import QtQuick
import QtMultimedia
import Orvane

// The phone shell behind the first-run gate: one of its five views at a time
// (PhoneViewState decides which, and when the link state redirects), and what the
// views share: running a tile with its confirmation, sound, haptics and toast,
// the bottom sheet, the about box and the help dialog.
Item {
    id: shell
    objectName: "phoneShellContent"

    // A phone build fills these from the window's cut-outs; a desktop window has none.
    property real safeTop: 0
    property real safeLeft: 0
    property real safeRight: 0

    readonly property alias viewState: viewState
    readonly property alias toast: toast

    PhoneViewState {
        id: viewState
        linkUp: Orvane.linkUp
        holdsPairing: Orvane.holdsPairing
        shown: shell.visible
        window: shell.Window.window
    }

    // `_toast`: replaces the one on screen.
    function showToast(text, background, glyph) {
        toast.show(text, background, glyph)
    }

    // `_run`: asks first when the tile wants it; cancelling sends nothing.
    function run(tile) {
        if (tile.requiresConfirmation)
            confirm.ask(tile)
        else
            runConfirmed(tile)
    }

    function runConfirmed(tile) {
        if (tile.sound !== "")
            playSound(tile.sound)
        if (Orvane.hapticFeedback)
            Haptics.light()
        Orvane.runTile(tile.tileId)
    }

    // One player for the whole phone side, made when first needed.
    property SoundEffect previewPlayer: null
    function playSound(sound) {
        if (!previewPlayer)
            previewPlayer = playerComponent.createObject(shell)
        previewPlayer.source = ButtonSounds.url(sound)
        previewPlayer.play()
    }
    Component {
        id: playerComponent
        SoundEffect {}
    }

    Connections {
        target: Orvane
        function onRunFinished(tileId, message, outcome) {
            const look = RunToast.forOutcome(message, outcome, Orvane.desktopCalled)
            shell.showToast(look.text, look.background, look.glyph)
        }
    }

    function componentFor(view) {
        return view === PhoneViewState.Connected ? connectedView
             : view === PhoneViewState.Home ? homeView
             : view === PhoneViewState.ScreenShare ? screenShareView
             : welcomeView
    }

    function openSheet() {
        sheet.open()
    }

    function choose(key) {
        if (key === "pair") {
            // The link stays until a new pairing takes its place.
            viewState.go(PhoneViewState.Pair)
        } else if (key === "forget") {
            forgetConfirm.open()
        } else if (key === "screenShare") {
            Orvane.openScreenShare()
            viewState.go(PhoneViewState.ScreenShare)
        } else if (key === "about") {
            about.open()
        } else if (key === "help") {
            help.open()
        } else if (key === "disconnect") {
            Orvane.disconnectPhone()
        } else if (key === "reconnect") {
            Orvane.reconnectPhone()
        }
    }

    // The current view with a 220 ms cross fade: the new one fades in over the
    // old one, which goes once it has faded out.
    Item {
        id: views
        anchors.fill: parent
        anchors.topMargin: viewState.view === PhoneViewState.ScreenShare ? 0 : shell.safeTop
        anchors.leftMargin: viewState.view === PhoneViewState.ScreenShare ? 0 : shell.safeLeft
        anchors.rightMargin: viewState.view === PhoneViewState.ScreenShare ? 0 : shell.safeRight

        property bool firstInFront: true

        // The loader behind takes the new view and comes to the front.
        function show(view) {
            const behind = firstInFront ? second : first
            behind.active = false // a fresh view, even where the one fading out was the same kind
            behind.view = view
            behind.active = true
            firstInFront = !firstInFront
        }

        ViewLoader {
            id: first
            host: shell
            view: viewState.view
            inFront: views.firstInFront
            Component.onCompleted: view = viewState.view // no longer bound
        }
        ViewLoader {
            id: second
            host: shell
            active: false
            inFront: !views.firstInFront
        }

        Connections {
            target: viewState
            function onViewChanged() { views.show(viewState.view) }
        }
    }

    // One of the two view slots: the view it holds, in front (shown) or fading
    // out behind the other (inactive once faded out); it wires its view's signals
    // to the shell.
    component ViewLoader: Loader {
        id: slot
        required property var host // the shell
        property int view: PhoneViewState.Welcome
        property bool inFront

        anchors.fill: parent
        sourceComponent: host.componentFor(view)
        z: inFront ? 1 : 0
        opacity: inFront ? 1 : 0
        enabled: inFront
        Behavior on opacity { NumberAnimation { duration: 220 } }
        onOpacityChanged: if (opacity === 0 && !inFront) active = false

        Connections {
            target: slot.item
            ignoreUnknownSignals: true
            function onPaired() { slot.host.viewState.go(PhoneViewState.Connected) }
            function onToastRequested(text, background, glyph) { slot.host.showToast(text, background, glyph) }
            function onContinued() { slot.host.viewState.go(PhoneViewState.Home) }
            function onClosed() { slot.host.viewState.go(PhoneViewState.Home) }
            function onRunRequested(tile) { slot.host.run(tile) }
            function onSheetRequested() { slot.host.openSheet() }
        }
        // Home shows the deck while its screen is home; the pairing view opens on the
        // keypad, the first start on the introduction.
        onLoaded: {
            if (item.objectName === "phoneHomeView")
                item.showDeck = Qt.binding(() => slot.host.viewState.screen === PhoneViewState.Home)
            else if (item.objectName === "phoneWelcome")
                item.keypadFirst = view === PhoneViewState.Pair
        }
    }

    // The views take no ids from here: each loader wires its view's signals.
    Component {
        id: welcomeView
        PhoneWelcome {}
    }
    Component {
        id: connectedView
        PhoneConnected {}
    }
    Component {
        id: homeView
        PhoneHomeView {}
    }
    Component {
        id: screenShareView
        ScreenShareView {}
    }

    // Over the deck it stands in the band under the tiles (two lines at most), so it
    // covers none of them; elsewhere a little above the foot.
    Toast {
        id: toast
        readonly property bool overDeck: viewState.screen === PhoneViewState.Home
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: overDeck ? 4 : 40
        width: Math.min(parent.width - (overDeck ? 96 : 48), 420)
        maximumLineCount: overDeck ? 2 : 0
        z: 10
    }

    RunConfirmDialog {
        id: confirm
        onConfirmed: tile => shell.runConfirmed(tile)
    }

    PhoneBottomSheet {
        id: sheet
        onChosen: key => shell.choose(key)
    }

    ForgetDesktopDialog {
        id: forgetConfirm
        question: sheetState.forgetQuestion
        detail: sheetState.forgetDetail
        onForget: {
            Orvane.forgetDesktop()
            viewState.go(PhoneViewState.Pair)
        }
    }
    PhoneSheetState {
        id: sheetState
        bridge: Orvane
    }

    AboutDialog {
        id: about
        width: Math.min(400, shell.width - 32)
    }

    HelpDialog {
        id: help
        width: Math.min(400, shell.width - 32)
    }
}
