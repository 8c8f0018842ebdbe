import QtQuick
import Orvane

// The keyboard focus mark drawn around a focused control.
Rectangle {
    color: "transparent"
    border.width: 2
    border.color: OV.teal
}
