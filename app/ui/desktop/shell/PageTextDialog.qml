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
