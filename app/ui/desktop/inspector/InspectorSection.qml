import QtQuick

// A section title of the inspector: upper-cased, small, bold and muted.
Text {
    property string title: ""

    text: title.toUpperCase()
    color: Qt.rgba(1, 1, 1, 0.45)
    font.pixelSize: 11
    font.bold: true
    font.letterSpacing: 0.8
    topPadding: 8
    Accessible.role: Accessible.Heading
    Accessible.name: title
}
