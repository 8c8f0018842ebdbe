import QtQuick

// The caption above one control of a form.
Text {
    color: Qt.rgba(1, 1, 1, 0.7)
    font.pixelSize: 12
    Accessible.ignored: true
}
