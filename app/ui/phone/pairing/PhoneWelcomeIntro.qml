pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Orvane

// The introduction: logo, tagline, three steps and "Pair with Mac" (with "Wake
// Mac" when a desktop's hardware address is remembered). Everything comes in
// once, over 1200 ms, when the screen is made; it scrolls when the screen is short.
Flickable {
    id: intro

    required property PhonePairingEntry entry

    readonly property color accent: "#00CDD2"

    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 48)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // The entrance: one fade for all, and each moving part on its own stretch of the time.
    property real fade: 0
    property real headShift: 1 // 1 = half its height above, 0 = in place
    property real card1Shift: 1
    property real card2Shift: 1
    property real card3Shift: 1
    ParallelAnimation {
        running: true
        NumberAnimation { target: intro; property: "fade"; to: 1; duration: 1200; easing.type: Easing.OutQuad }
        NumberAnimation { target: intro; property: "headShift"; to: 0; duration: 720; easing.type: Easing.OutCubic }
        SequentialAnimation {
            PauseAnimation { duration: 240 }
            NumberAnimation { target: intro; property: "card1Shift"; to: 0; duration: 720; easing.type: Easing.OutCubic }
        }
        SequentialAnimation {
            PauseAnimation { duration: 480 }
            ParallelAnimation {
                NumberAnimation { target: intro; property: "card2Shift"; to: 0; duration: 720; easing.type: Easing.OutCubic }
                NumberAnimation { target: intro; property: "card3Shift"; to: 0; duration: 720; easing.type: Easing.OutCubic }
            }
        }
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: intro.width - 48
        height: intro.contentHeight - 48
        spacing: 16
        opacity: intro.fade

        Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }

        Item {
            id: logo
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 112
            implicitHeight: 112
            transform: Translate { y: -logo.height / 2 * intro.headShift }

            DropShadow {
                anchors.fill: logoFace
                source: logoFace
                verticalOffset: 8
                radius: 24
                samples: 49
                color: Qt.rgba(0, 0.8, 0.82, 0.35)
            }
            Item {
                id: logoFace
                anchors.fill: parent
                Image {
                    id: logoImage
                    anchors.fill: parent
                    source: "qrc:/assets/logo.png"
                    fillMode: Image.PreserveAspectCrop
                    smooth: true
                    visible: false
                }
                Rectangle {
                    id: logoMask
                    anchors.fill: parent
                    radius: 20
                    visible: false
                }
                OpacityMask {
                    anchors.fill: parent
                    source: logoImage
                    maskSource: logoMask
                }
            }
            Accessible.role: Accessible.Graphic
            Accessible.name: "Orvane"
        }

        Text {
            id: tagline
            Layout.fillWidth: true
            text: "Turn your old phone into a wireless Mac\ncontroller."
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            transform: Translate { y: -tagline.height / 2 * intro.headShift }
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item { Layout.preferredHeight: 8 }

        Repeater {
            model: [
                { glyph: "computer", tint: intro.accent, text: "Open Orvane on your Mac", from: -1 },
                { glyph: "wifi", tint: OV.green, text: "Both devices on the same Wi-Fi", from: -1 },
                { glyph: "touch_app", tint: OV.violet, text: "Tap Pair with Mac below", from: 1 }
            ]
            delegate: Rectangle {
                id: card
                required property var modelData
                required property int index
                readonly property real shift: index === 0 ? intro.card1Shift
                                            : index === 1 ? intro.card2Shift : intro.card3Shift
                Layout.fillWidth: true
                implicitHeight: 64
                radius: 16
                color: "#1C1C1E"
                transform: Translate { x: card.modelData.from * card.width * 0.3 * card.shift }

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    spacing: 14
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 20
                        color: Qt.rgba(card.modelData.tint.r, card.modelData.tint.g, card.modelData.tint.b, 0.15)
                        MaterialIcon {
                            anchors.centerIn: parent
                            glyph: card.modelData.glyph
                            color: card.modelData.tint
                            size: 22
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.modelData.text
                        color: "white"
                        font.pixelSize: 15
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

        // Why the phone is not back with its desktop by itself.
        Text {
            objectName: "pairingNoticeText"
            Layout.fillWidth: true
            visible: text !== ""
            text: intro.entry.notice
            color: OV.coral
            font.pixelSize: 14
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        PhoneWideButton {
            Layout.fillWidth: true
            label: "Pair with Mac"
            fill: intro.accent
            onTapped: intro.entry.showCodeEntry()
        }

        PhoneWideButton {
            Layout.fillWidth: true
            visible: intro.entry.canWakeMac
            label: "Wake Mac"
            glyph: "bolt"
            outline: OV.amber
            onTapped: intro.entry.wakeMac()
        }
    }
}
