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
}
