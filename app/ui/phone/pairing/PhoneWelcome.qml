import QtQuick
import Orvane

// The phone's screen while it is not linked to a desktop: the introduction, the
// code entry with its keypad, and the QR scanner. `paired` follows a successful
// pairing, `closed` a pairing given up while an older one is held; every message
// goes out through `toastRequested` for the shell to show.
Rectangle {
    id: welcome
    objectName: "phoneWelcome"
    color: "black"

    // The pairing view opens on the keypad; the first start on the introduction.
    property bool keypadFirst: false
    signal paired()
    signal closed()
    signal toastRequested(string text, color background, string glyph)

    PhonePairingEntry {
        id: pairingEntry
        objectName: "phonePairingEntry"
        bridge: Orvane
        keypadFirst: welcome.keypadFirst
        onPaired: welcome.paired()
        onClosed: welcome.closed()
        onToastRequested: (text, background, glyph) => welcome.toastRequested(text, background, glyph)
    }

    PhoneWelcomeIntro {
        anchors.fill: parent
        entry: pairingEntry
        visible: pairingEntry.face === PhonePairingEntry.Introduction
    }

    PhoneCodeEntry {
        anchors.fill: parent
        entry: pairingEntry
        visible: pairingEntry.face === PhonePairingEntry.CodeEntry
    }

    PhoneLinkProblemCard {
        anchors.fill: parent
        entry: pairingEntry
    }

    // The camera runs only while the scanner face is shown.
    Loader {
        anchors.fill: parent
        active: pairingEntry.scanning
        sourceComponent: PhoneQrScannerFace {}
        onLoaded: (item as PhoneQrScannerFace).entry = pairingEntry
    }
}
