pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The side bar's devices card: the paired phones and the link's status. A click
// (or Enter) asks for the pairing dialog, a drag or the arrow keys page; the right-click menu (or the menu key)
// offers to forget the phone shown, after a confirmation. Under the phones, "Pair a
// phone" (none paired yet) or "Pair another phone" says what the click does.
Rectangle {
    id: card
    objectName: "devicesCard"

    signal pairingRequested()

    implicitHeight: content.implicitHeight + pairButton.implicitHeight + 28
    radius: 12
    color: area.pressed ? Qt.rgba(1, 1, 1, 0.08) : area.containsMouse ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.04)
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.06)

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: slider.shownName + ", " + Orvane.linkStatusText
                     + (slider.shownSecurity !== "" ? ", " + slider.shownSecurity : "")
    Accessible.description: slider.count > 1 ? "Phone " + (slider.shownIndex + 1) + " of " + slider.count : ""
    Accessible.onPressAction: card.pairingRequested()
    Keys.onReturnPressed: card.pairingRequested()
    Keys.onEnterPressed: card.pairingRequested()
    Keys.onSpacePressed: card.pairingRequested()
    Keys.onMenuPressed: card.openMenu()
    Keys.onLeftPressed: slider.showPage(slider.shownIndex - 1)
    Keys.onRightPressed: slider.showPage(slider.shownIndex + 1)

    function openMenu() {
        if (slider.shownId === "")
            return
        forgetMenu.deviceId = slider.shownId
        forgetMenu.deviceName = slider.shownName
        forgetMenu.popup(card, 12, card.height - 8)
    }

    // A click asks for the pairing dialog, a sideways drag or a wheel turn pages.
    MouseArea {
        id: area
        anchors.fill: parent
        z: 1
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton

        property real pressX: 0
        property real wheelTravel: 0

        onPressed: mouse => pressX = mouse.x
        onReleased: mouse => {
            const dx = mouse.x - pressX
            if (mouse.button === Qt.RightButton)
                card.openMenu()
            else if (Math.abs(dx) > 40)
                slider.showPage(slider.shownIndex + (dx < 0 ? 1 : -1))
            else
                card.pairingRequested()
        }
        onWheel: wheel => {
            wheelTravel += wheel.angleDelta.x !== 0 ? wheel.angleDelta.x : wheel.angleDelta.y
            if (Math.abs(wheelTravel) >= 120) {
                slider.showPage(slider.shownIndex + (wheelTravel < 0 ? 1 : -1))
                wheelTravel = 0
            }
        }
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignTop
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.06)
            MaterialIcon {
                anchors.centerIn: parent
                glyph: "smartphone"
                size: 20
            }
        }

        ConnectedDevicesSlider {
            id: slider
            Layout.fillWidth: true
        }
    }

    // Above the card's own click area, under the phones.
    TextIconButton {
        id: pairButton
        objectName: "pairAnotherPhone"
        z: 2
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 56
        anchors.bottomMargin: 8
        glyph: "add_rounded"
        text: Orvane.hasDevices ? "Pair another phone" : "Pair a phone"
        textSize: 12
        onActivated: card.pairingRequested()
    }

    // Above the card's own click area, in its top-right corner.
    ConnectionCheckButton {
        z: 2
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        text: "Check"
    }

    Menu {
        id: forgetMenu
        objectName: "forgetMenu"

        property string deviceId: ""
        property string deviceName: ""

        padding: 6
        background: Rectangle {
            implicitWidth: 200
            color: "#2A2A2C"
            radius: 10
            border.color: Qt.rgba(1, 1, 1, 0.1)
        }
        MenuItem {
            id: forgetItem
            text: "Forget " + forgetMenu.deviceName + "\u2026"
            Accessible.name: text
            leftPadding: 12
            rightPadding: 12
            implicitHeight: 32
            contentItem: Text {
                text: forgetItem.text
                color: OV.red
                font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: forgetItem.highlighted ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                radius: 6
            }
            onTriggered: forgetDialog.openFor(forgetMenu.deviceId, forgetMenu.deviceName)
        }
    }

    ForgetDeviceDialog {
        id: forgetDialog
    }
}
