pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Orvane

// The designer's deck theme menu (160 × 32): shows the deck's theme and offers the
// eleven themes; a choice is handed on as the theme's stored value.
ComboBox {
    id: menu

    property string theme: ""
    signal chosen(string value)

    implicitWidth: 160
    implicitHeight: 32
    model: DeckThemes.menuTexts
    displayText: DeckThemes.menuText(theme)
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: "Theme"

    // A choice breaks a plain binding on currentIndex; follow the deck's theme here.
    onThemeChanged: currentIndex = DeckThemes.indexOf(theme)
    Component.onCompleted: currentIndex = DeckThemes.indexOf(theme)
    onActivated: index => menu.chosen(DeckThemes.values[index])

    delegate: ItemDelegate {
        id: item
        required property string modelData
        required property int index
        width: menu.width
        height: 30
        text: modelData
        Accessible.name: modelData
        highlighted: menu.highlightedIndex === index
        contentItem: Text {
            text: item.modelData
            color: item.index === menu.currentIndex ? OV.teal : "white"
            font.pixelSize: 13
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: item.highlighted ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
        }
    }

    contentItem: Text {
        leftPadding: 12
        rightPadding: menu.indicator.width + 4
        text: menu.displayText
        color: "white"
        font.pixelSize: 13
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: MaterialIcon {
        x: menu.width - width - 8
        y: (menu.height - height) / 2
        glyph: "expand_more"
        size: 18
        color: Qt.rgba(1, 1, 1, 0.7)
    }

    background: Rectangle {
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: menu.visualFocus ? 2 : 1
        border.color: menu.visualFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
    }

    popup: Popup {
        y: menu.height + 4
        width: menu.width
        implicitHeight: contentItem.implicitHeight + 8
        padding: 4
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: menu.popup.visible ? menu.delegateModel : null
            currentIndex: menu.highlightedIndex
        }
        background: Rectangle {
            radius: 8
            color: OV.desktopPanel
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
    }
}
