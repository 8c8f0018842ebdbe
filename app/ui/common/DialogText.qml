import QtQuick

// Text in a dialog; screen readers read it as static text.
Text {
    color: "white"
    font.pixelSize: 13
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
