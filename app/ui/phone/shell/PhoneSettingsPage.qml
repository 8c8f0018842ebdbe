import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The sheet's settings: the name this phone pairs as (the desktop's devices card
// shows it; empty goes back to the device's own), the button sound and haptics.
// The name is taken when typing ends, "Done" or the back arrow.
ColumnLayout {
    id: page

    signal done()

    // The sheet turned to this page: the field shows the name in use.
    function start() {
        nameField.text = Orvane.phoneName
    }

    function finish() {
        Orvane.renamePhone(nameField.text)
        page.done()
    }

    spacing: 14

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ToolButton {
            id: backButton
            objectName: "settingsBack"
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Back"
            Keys.onReturnPressed: page.finish()
            onClicked: page.finish()
            contentItem: MaterialIcon { glyph: "arrow_back"; size: 22; color: "white" }
            background: Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: backButton.down ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.05)
                border.width: backButton.visualFocus ? 2 : 0
                border.color: OV.teal
            }
        }
        Text {
            Layout.fillWidth: true
            text: "Settings"
            color: "white"
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Text {
        text: "This phone's name"
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 13
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    TextField {
        id: nameField
        objectName: "phoneNameField"
        Layout.fillWidth: true
        color: "white"
        font.pixelSize: 15
        placeholderText: "Name of this phone"
        placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
        maximumLength: 64
        Accessible.name: "Phone name"
        onAccepted: Orvane.renamePhone(text)
        onEditingFinished: Orvane.renamePhone(text)
        background: Rectangle {
            implicitHeight: 40
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.06)
            border.color: nameField.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
        }
    }

    SettingSwitch {
        objectName: "soundSwitch"
        label: "Button sound"
        checked: Orvane.soundFeedback
        onToggled: Orvane.setSoundFeedback(checked)
    }
    SettingSwitch {
        objectName: "hapticsSwitch"
        label: "Haptics"
        checked: Orvane.hapticFeedback
        onToggled: Orvane.setHapticFeedback(checked)
    }

    DialogButton {
        objectName: "settingsDone"
        Layout.alignment: Qt.AlignRight
        text: "Done"
        primary: true
        onClicked: page.finish()
    }

    // One setting: its label at the left, the switch at the right.
    component SettingSwitch: Switch {
        id: toggle
        property string label
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        text: label
        Accessible.name: label
        Keys.onReturnPressed: toggle.toggle()
        contentItem: Text {
            text: toggle.label
            color: "white"
            font.pixelSize: 15
            verticalAlignment: Text.AlignVCenter
            rightPadding: toggle.indicator.width + 12
        }
        indicator: Rectangle {
            x: toggle.width - width
            y: (toggle.height - height) / 2
            implicitWidth: 46
            implicitHeight: 26
            radius: 13
            color: toggle.checked ? OV.teal : Qt.rgba(1, 1, 1, 0.15)
            border.width: toggle.visualFocus ? 2 : 0
            border.color: "white"
            Rectangle {
                x: toggle.checked ? parent.width - width - 3 : 3
                y: 3
                width: 20
                height: 20
                radius: 10
                color: "white"
                Behavior on x { NumberAnimation { duration: 120 } }
            }
        }
    }
}
