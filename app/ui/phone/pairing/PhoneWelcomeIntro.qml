pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Orvane

// The introduction: logo, tagline, three steps and "Pair with …" (with "Wake …"
// while a remembered desktop does not answer). Everything comes in
// once, over 1200 ms, when the screen is made. A short screen gets smaller parts, a
// wide one the logo beside the steps; it scrolls should it still not fit.
Flickable {
    id: intro

    required property PhonePairingEntry entry

    readonly property color accent: "#00CDD2"
    readonly property bool wide: width > height
    readonly property bool compact: height < 640
    // A small phone, or one on its side: the smallest parts.
    readonly property bool tight: height < 520
    readonly property real margin: tight ? 12 : 24

    contentWidth: width
    contentHeight: Math.max(height, column.needed + 2 * margin)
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

    // Three parts: the logo with the tagline, the steps, the buttons. Upright, the
    // buttons stand at the foot and the rest is centred above them; on a wide screen
    // the logo is at the left and the steps with the buttons at the right.
    Item {
        id: column
        x: 24
        y: intro.margin
        width: intro.width - 48
        height: intro.contentHeight - 2 * intro.margin
        opacity: intro.fade

        readonly property real gap: intro.tight ? 8 : intro.compact ? 10 : 16
        readonly property real half: (width - 24) / 2
        // What the parts need, to size the scrolled area when even that does not fit.
        readonly property real needed: intro.wide
            ? Math.max(head.implicitHeight, steps.implicitHeight + gap + buttons.implicitHeight)
            : head.implicitHeight + steps.implicitHeight + buttons.implicitHeight + 3 * gap
        readonly property real rightBlock: steps.implicitHeight + 2 * gap + buttons.implicitHeight
        readonly property real upperBlock: head.implicitHeight + gap + steps.implicitHeight

        ColumnLayout {
            id: head
            x: 0
            width: intro.wide ? column.half : column.width
            y: intro.wide ? (column.height - implicitHeight) / 2
                          : Math.max(0, (column.height - buttons.implicitHeight - column.gap - column.upperBlock) / 2)
            spacing: column.gap

            Item {
                id: logo
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: intro.tight ? 56 : intro.compact ? 72 : 112
                implicitHeight: intro.tight ? 56 : intro.compact ? 72 : 112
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
                text: intro.entry.tagline
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                transform: Translate { y: -tagline.height / 2 * intro.headShift }
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ColumnLayout {
            id: steps
            x: intro.wide ? column.half + 24 : 0
            width: intro.wide ? column.half : column.width
            y: intro.wide ? Math.max(0, (column.height - column.rightBlock) / 2) : head.y + head.implicitHeight + column.gap
            spacing: column.gap

            Repeater {
                model: [
                    { glyph: "computer", tint: intro.accent, text: intro.entry.steps[0], from: -1 },
                    { glyph: "wifi", tint: OV.green, text: intro.entry.steps[1], from: -1 },
                    { glyph: "touch_app", tint: OV.violet, text: intro.entry.steps[2], from: 1 }
                ]
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    required property int index
                    readonly property real shift: index === 0 ? intro.card1Shift
                                                : index === 1 ? intro.card2Shift : intro.card3Shift
                    Layout.fillWidth: true
                    implicitHeight: intro.tight ? 44 : intro.compact ? 52 : 64
                    radius: 16
                    color: "#1C1C1E"
                    transform: Translate { x: card.modelData.from * card.width * 0.3 * card.shift }

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        spacing: 14
                        Rectangle {
                            width: intro.tight ? 32 : 40
                            height: width
                            radius: width / 2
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
                            width: card.width - (intro.tight ? 74 : 82)
                            text: card.modelData.text
                            color: "white"
                            font.pixelSize: intro.compact ? 14 : 15
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
        }

        ColumnLayout {
            id: buttons
            x: steps.x
            width: steps.width
            y: intro.wide ? steps.y + steps.implicitHeight + 2 * column.gap
                          : Math.max(steps.y + steps.implicitHeight + column.gap, column.height - implicitHeight)
            spacing: column.gap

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
                implicitHeight: intro.tight ? 44 : intro.compact ? 48 : 56
                label: intro.entry.pairButtonText
                fill: intro.accent
                onTapped: intro.entry.showCodeEntry()
            }

            PhoneWideButton {
                Layout.fillWidth: true
                implicitHeight: intro.tight ? 44 : intro.compact ? 48 : 56
                visible: intro.entry.canWakeMac
                label: intro.entry.wakeButtonText
                glyph: "bolt"
                outline: OV.amber
                onTapped: intro.entry.wakeMac()
            }
        }
    }
}
