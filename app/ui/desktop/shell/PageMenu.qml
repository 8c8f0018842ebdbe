pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Orvane

// A page's right-click menu; its entries come from the store bridge ("Delete Page"
// only while there is another page).
Menu {
    id: menu

    property string deckId: ""
    property var entries: []
    signal chosen(string action, string deckId)

    function openFor(forDeckId: string) {
        deckId = forDeckId
        entries = Orvane.pageMenuEntries()
        popup()
    }

    padding: 6
    background: Rectangle {
        implicitWidth: 200
        color: "#2A2A2C"
        radius: 10
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    Instantiator {
        model: menu.entries
        delegate: MenuItem {
            id: item
            required property var modelData
            text: modelData.text
            Accessible.name: modelData.text
            leftPadding: 12
            rightPadding: 12
            implicitHeight: 32
            contentItem: Text {
                text: item.text
                color: item.modelData.danger ? OV.red : "white"
                font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: item.highlighted ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                radius: 6
            }
            onTriggered: menu.chosen(item.modelData.action, menu.deckId)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
