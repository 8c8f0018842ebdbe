pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Orvane

// The side bar's screen-share card: whether the screen is shared (a pulsing dot and
// "LIVE" while it is), the display to share when there are several, the button
// that starts and stops the share, and the dialog for a share that was refused.
Rectangle {
    id: card
    objectName: "screenShareTile"

    readonly property color accent: OV.teal
    // The status dot's opacity: 0.5 to 1.0 and back, 1200 ms each way, eased; it runs
    // as long as the card lives, whether or not the dot shows it.
    property real pulse

    implicitHeight: content.implicitHeight + 2 * content.anchors.margins
    radius: 12
    color: share.sharing ? Qt.rgba(accent.r, accent.g, accent.b, 0.08) : Qt.rgba(1, 1, 1, 0.04)
    border.color: share.sharing ? Qt.rgba(accent.r, accent.g, accent.b, 0.35) : Qt.rgba(1, 1, 1, 0.06)
    Behavior on color { ColorAnimation { duration: 200 } }

    ScreenShareTile {
        id: share
        bridge: Orvane
        onFailed: text => failureDialog.show(text)
    }

    // Only while sharing, and only while the window is in front: a running animation
    // redraws the whole window on every frame.
    SequentialAnimation on pulse {
        running: share.sharing && card.visible && card.Window.active
        loops: Animation.Infinite
        NumberAnimation {
            from: 0.5
            to: 1.0
            duration: 1200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            from: 1.0
            to: 0.5
            duration: 1200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                id: statusDot
                Layout.preferredWidth: 8
                Layout.preferredHeight: 8
                opacity: share.sharing ? card.pulse : 1

                RectangularGlow {
                    visible: share.sharing
                    anchors.fill: dotCore
                    glowRadius: 4
                    spread: 0.3
                    cornerRadius: dotCore.radius + glowRadius
                    color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.6)
                }
                Rectangle {
                    id: dotCore
                    anchors.fill: parent
                    radius: width / 2
                    color: share.sharing ? card.accent : Qt.rgba(1, 1, 1, 0.25)
                }
            }

            Text {
                Layout.fillWidth: true
                text: share.title
                color: share.sharing ? card.accent : "white"
                font.pixelSize: 14
                font.bold: true
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Rectangle {
                visible: share.sharing
                implicitWidth: liveText.implicitWidth + 12
                implicitHeight: liveText.implicitHeight + 4
                radius: 4
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.18)
                Text {
                    id: liveText
                    anchors.centerIn: parent
                    text: "LIVE"
                    color: card.accent
                    font.pixelSize: 10
                    font.bold: true
                    font.letterSpacing: 0.8
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Text {
            Layout.fillWidth: true
            text: share.subtitle
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 11
            // "Stream this computer's screen to Phone" takes two lines of the side bar.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            objectName: "shareAskNote"
            Layout.fillWidth: true
            visible: share.askNote !== ""
            text: share.askNote
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 11
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        InspectorComboBox {
            objectName: "displayPicker"
            Layout.fillWidth: true
            visible: share.showsPicker
            entries: share.displayEntries
            chosenIndex: share.selectedIndex
            accessibleName: "Display to share"
            onChosen: index => share.chooseDisplay(index)
        }

        Rectangle {
            id: shareButton
            objectName: "shareButton"
            Layout.fillWidth: true
            Layout.topMargin: 2
            implicitHeight: 36
            radius: 10
            enabled: share.buttonEnabled
            // Its colour: red to stop, the accent to start, dimmed without a phone.
            readonly property color tone: share.buttonLook === ScreenShareTile.Stop ? OV.red
                                        : share.buttonLook === ScreenShareTile.Start ? card.accent : Qt.rgba(1, 1, 1, 0.35)
            opacity: enabled ? 1 : 0.5
            color: buttonArea.pressed ? Qt.rgba(tone.r, tone.g, tone.b, 0.28)
                   : buttonArea.containsMouse ? Qt.rgba(tone.r, tone.g, tone.b, 0.22)
                   : Qt.rgba(tone.r, tone.g, tone.b, share.buttonLook === ScreenShareTile.Idle ? 0.06 : 0.15)
            border.width: 1
            border.color: Qt.rgba(tone.r, tone.g, tone.b, share.buttonLook === ScreenShareTile.Idle ? 0.15 : 0.4)

            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: share.buttonLabel
            Accessible.onPressAction: share.toggle()
            Keys.onReturnPressed: share.toggle()
            Keys.onEnterPressed: share.toggle()
            Keys.onSpacePressed: share.toggle()

            Row {
                anchors.centerIn: parent
                spacing: 6
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: share.buttonGlyph
                    size: 18
                    color: shareButton.tone
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: share.buttonLabel
                    color: shareButton.tone
                    font.pixelSize: 13
                    font.bold: true
                }
            }

            MouseArea {
                id: buttonArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: share.toggle()
            }

            FocusRing {
                objectName: "shareFocusRing"
                anchors.fill: parent
                anchors.margins: -3
                radius: parent.radius + 3
                visible: shareButton.activeFocus
            }
        }
    }

    Dialog {
        id: failureDialog
        objectName: "shareFailureDialog"

        property string message: ""
        function show(text: string) {
            message = text
            open()
        }

        title: share.dialogTitle
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 400
        padding: 24
        onOpened: okButton.forceActiveFocus()

        background: Rectangle {
            color: OV.desktopPanel
            radius: 24
            border.color: Qt.rgba(1, 1, 1, 0.1)
        }

        header: DialogText {
            text: failureDialog.title
            font.pixelSize: 18
            font.bold: true
            topPadding: 24
            leftPadding: 24
        }

        contentItem: DialogText {
            objectName: "shareFailureText"
            text: failureDialog.message
            wrapMode: Text.WordWrap
            color: Qt.rgba(1, 1, 1, 0.8)
            lineHeight: 1.2
        }

        footer: DialogFooter {
            DialogButton {
                id: okButton
                text: "OK"
                primary: true
                onClicked: failureDialog.close()
            }
        }
    }
}
