pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// A hotkey tile's key combination: click the field (or focus it and press Enter or
// Space), then press the keys; the four toggles under it set one modifier each.
// The field shows the values it is given and reports changes through `edited`
// (configuration keys to values); its owner stores them and passes them back in.
ColumnLayout {
    id: root

    property string hotkeyKey: ""
    property bool cmd: false
    property bool shift: false
    property bool opt: false
    property bool ctrl: false
    property bool macKeys: CommandSetInfo.macKeys
    // A captured combination carries all five keys, a toggle just its own.
    signal edited(var values)

    spacing: 8

    HotkeyCapture {
        id: capture
        objectName: "hotkeyCapture"
        hotkeyKey: root.hotkeyKey
        cmd: root.cmd
        shift: root.shift
        opt: root.opt
        ctrl: root.ctrl
        macKeys: root.macKeys
    }

    Rectangle {
        id: field
        objectName: "hotkeyField"
        Layout.fillWidth: true
        implicitWidth: 240
        implicitHeight: 36
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "Key combination"
        Accessible.description: capture.fieldText
        Accessible.onPressAction: field.startCapture()

        function startCapture() {
            field.forceActiveFocus()
            capture.capturing = true
        }

        onActiveFocusChanged: {
            if (!field.activeFocus)
                capture.capturing = false
        }
        // While capturing, the program's own shortcuts do not take the keys.
        Keys.onShortcutOverride: event => event.accepted = capture.capturing
        Keys.onPressed: event => {
            if (!capture.capturing) {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    capture.capturing = true
                    event.accepted = true
                }
                return
            }
            event.accepted = true
            const values = capture.press(event.key, event.modifiers)
            if (Object.keys(values).length > 0)
                root.edited(values)
        }

        Text {
            anchors.fill: parent
            leftPadding: 12
            rightPadding: 12
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: capture.fieldText
            color: capture.capturing ? OV.teal : capture.comboText === "" ? Qt.rgba(1, 1, 1, 0.45) : "white"
            font.pixelSize: 14
            font.bold: capture.comboText !== "" && !capture.capturing
        }
        MouseArea {
            anchors.fill: parent
            onClicked: field.startCapture()
        }
    }

    DialogText {
        objectName: "hotkeyRefusal"
        Layout.fillWidth: true
        visible: capture.refusal !== ""
        text: capture.refusal
        color: OV.red
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }

    RowLayout {
        spacing: 6
        Repeater {
            model: 4
            delegate: Button {
                id: toggle
                required property int index
                // {modifier, name, label, on}; the delegates stay while the values change.
                readonly property var info: capture.modifierButtons[toggle.index]

                text: toggle.info.label
                checked: toggle.info.on
                focusPolicy: Qt.StrongFocus
                Accessible.name: toggle.info.name
                Accessible.checkable: true
                Accessible.checked: toggle.info.on
                Keys.onReturnPressed: toggle.clicked()
                Keys.onEnterPressed: toggle.clicked()
                onClicked: root.edited(capture.toggle(toggle.info.modifier))

                contentItem: Text {
                    text: toggle.text
                    color: toggle.checked ? "black" : "white"
                    font.pixelSize: 12
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitWidth: 56
                    implicitHeight: 30
                    radius: 8
                    color: toggle.checked ? OV.teal : toggle.down ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 1, 1, 0.06)
                    border.width: toggle.visualFocus ? 2 : 0
                    border.color: "white"
                }
            }
        }
    }
}
