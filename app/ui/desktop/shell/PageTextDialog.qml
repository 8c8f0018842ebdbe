pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// A page's one-field dialog ("Rename Page", "Auto-switch Target"): the field has
// focus; Enter or "Save" hands its text on and closes, "Cancel" closes.
Dialog {
    id: dialog

    property string deckId: ""
    property string initialText: ""
    property string hint: ""
    property string note: ""
    // Names to pick from under the field ({name, target, appPath} rows), narrowed by
    // what is typed; picking one puts its target in the field. None: a plain field.
    property AutoSwitchApps suggestions: null
    signal saved(string deckId, string text)

    function openFor(forDeckId: string, text: string) {
        deckId = forDeckId
        initialText = text
        open()
    }

    function save() {
        saved(deckId, field.text)
        close()
    }

    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    padding: 24
    onOpened: {
        if (suggestions)
            suggestions.reload()
        field.text = initialText
        field.cursorPosition = field.length
        field.forceActiveFocus()
    }

    background: Rectangle {
        color: OV.desktopPanel
        radius: 24
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    header: Text {
        text: dialog.title
        color: "white"
        font.pixelSize: 18
        font.bold: true
        topPadding: 24
        leftPadding: 24
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A child rather than the contentItem: the field's id must resolve at once.
    ColumnLayout {
        width: dialog.availableWidth
        spacing: 8
        TextField {
            id: field
            objectName: "pageTextField"
            Layout.fillWidth: true
            placeholderText: dialog.hint
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            Accessible.name: dialog.hint
            background: Rectangle {
                implicitHeight: 36
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.color: field.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
            }
            onAccepted: dialog.save()
            onTextEdited: if (dialog.suggestions) dialog.suggestions.filterText = text
            Keys.onDownPressed: event => {
                event.accepted = picks.visible
                if (picks.visible) {
                    picks.currentIndex = 0
                    picks.forceActiveFocus()
                }
            }
        }
        ListView {
            id: picks
            objectName: "appPicks"
            visible: dialog.suggestions !== null && count > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 6 * 34)
            clip: true
            model: dialog.suggestions
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: "Installed applications"

            // Puts the entry's target in the field, to be saved or edited further.
            function choose(index: int) {
                field.text = dialog.suggestions.targetAt(index)
                field.forceActiveFocus()
            }

            Keys.onReturnPressed: if (currentIndex >= 0) choose(currentIndex)
            Keys.onEnterPressed: if (currentIndex >= 0) choose(currentIndex)
            Keys.onUpPressed: event => {
                event.accepted = currentIndex > 0
                if (currentIndex > 0)
                    decrementCurrentIndex()
                else
                    field.forceActiveFocus()
            }

            delegate: ItemDelegate {
                id: pick
                required property int index
                required property string name
                required property string appPath
                required property string detail
                width: ListView.view.width
                height: 34
                highlighted: ListView.isCurrentItem && picks.activeFocus
                Accessible.role: Accessible.ListItem
                Accessible.name: detail === "" ? name : name + ", switches on " + detail
                onClicked: picks.choose(index)
                contentItem: Row {
                    spacing: 8
                    MacAppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        appPath: pick.appPath
                        size: 20
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: pick.name
                        color: "white"
                        font.pixelSize: 13
                        textFormat: Text.PlainText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: pick.detail !== ""
                        text: pick.detail
                        color: Qt.rgba(1, 1, 1, 0.45)
                        font.pixelSize: 11
                        textFormat: Text.PlainText
                    }
                }
                background: Rectangle {
                    radius: 6
                    color: pick.highlighted || pick.hovered ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
                }
            }
        }
        Text {
            visible: dialog.note !== ""
            text: dialog.note
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    footer: DialogFooter {
        DialogButton {
            text: "Cancel"
            onClicked: dialog.close()
        }
        DialogButton {
            text: "Save"
            primary: true
            onClicked: dialog.save()
        }
    }
}
