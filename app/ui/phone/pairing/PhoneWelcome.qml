import QtQuick
import Orvane

// The phone's screen while it is not linked to a desktop: the introduction, the
// code entry with its keypad, and the QR scanner. `paired` follows a successful
// pairing; every message goes out through `toastRequested` for the shell to show.
Rectangle {
    id: welcome
    objectName: "phoneWelcome"
    color: "black"

    signal paired()
    signal toastRequested(string text, color background, string glyph)

    PhonePairingEntry {
        id: pairingEntry
        objectName: "phonePairingEntry"
        bridge: Orvane
        onPaired: welcome.paired()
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
