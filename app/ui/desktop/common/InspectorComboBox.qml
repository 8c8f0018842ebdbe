pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Orvane

// A drop-down list of the inspector: entries {value, label, icon}; shows entry
// `chosenIndex` (nothing when -1) and reports a choice by its index.
ComboBox {
    id: box

    property var entries: []
    property int chosenIndex: -1
    property bool showIcons: false
    property string accessibleName: ""
    // Shown while no entry is chosen.
    property string noneText: "Choose\u2026"
    signal chosen(int index)

    implicitHeight: 34
    model: entries
    textRole: "label"
    currentIndex: chosenIndex
    displayText: chosenIndex >= 0 && chosenIndex < entries.length ? entries[chosenIndex].label : noneText
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: accessibleName
    Accessible.description: displayText

    // A choice breaks the binding on currentIndex; the stored value decides again.
    onChosenIndexChanged: currentIndex = chosenIndex
    onActivated: index => box.chosen(index)

    delegate: ItemDelegate {
        id: item
        required property var modelData
        required property int index
        // Entries that carry a group (the kind lists) are headed by it where it begins.
        readonly property string groupTitle: modelData.group || ""
        readonly property bool startsGroup: groupTitle !== ""
                                            && (index === 0 || (box.entries[index - 1].group || "") !== groupTitle)
        readonly property int headingHeight: startsGroup ? 26 : 0
        width: box.width
        height: 30 + headingHeight
        topPadding: headingHeight
        text: modelData.label
        Accessible.name: modelData.label
        Accessible.description: groupTitle
        highlighted: box.highlightedIndex === index
        Text {
            objectName: "kindGroup:" + item.groupTitle
            visible: item.startsGroup
            x: 10
            y: 8
            text: item.groupTitle
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 10
            font.bold: true
            font.letterSpacing: 0.6
            font.capitalization: Font.AllUppercase
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        contentItem: Row {
            spacing: 8
            MaterialIcon {
                visible: box.showIcons
                anchors.verticalCenter: parent.verticalCenter
                name: item.modelData.icon || ""
                size: 16
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.modelData.label
                color: item.index === box.chosenIndex ? OV.teal : "white"
                font.pixelSize: 13
            }
        }
        background: Rectangle {
            y: item.headingHeight
            height: 30
            color: item.highlighted ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
        }
    }

    contentItem: Row {
        leftPadding: 10
        spacing: 8
        MaterialIcon {
            visible: box.showIcons && box.chosenIndex >= 0
            anchors.verticalCenter: parent.verticalCenter
            name: box.chosenIndex >= 0 && box.chosenIndex < box.entries.length ? (box.entries[box.chosenIndex].icon || "") : ""
            size: 16
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: box.width - 40
            text: box.displayText
            color: box.chosenIndex >= 0 ? "white" : Qt.rgba(1, 1, 1, 0.4)
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }

    indicator: MaterialIcon {
        x: box.width - width - 8
        y: (box.height - height) / 2
        glyph: "expand_more"
        size: 18
        color: Qt.rgba(1, 1, 1, 0.7)
    }

    background: Rectangle {
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
    }

    popup: Popup {
        y: box.height + 4
        width: box.width
        implicitHeight: Math.min(contentItem.implicitHeight + 8, 320)
        padding: 4
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            radius: 8
            color: OV.desktopPanel
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
    }
}
