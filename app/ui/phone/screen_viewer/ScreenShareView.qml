pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Orvane

// The phone's view of the desktop's screen: the live picture (pinch to zoom, drag
// with one finger while zoomed in; a tap on the picture clicks, a long press
// right-clicks, a wheel or a two-finger drag scrolls), the connecting and failed faces, and the HUD bar with
// Back, the stream status and the controls. ScreenViewer decides; this draws.
Rectangle {
    id: view
    objectName: "screenShareView"
    color: "black"

    signal closed()

    ScreenViewer {
        id: viewer
        bridge: Orvane
        window: view.Window.window
        viewportSize: Qt.size(body.width, body.height)
    }

    // ---- the body, under the HUD ----
    Item {
        id: body
        anchors.fill: parent

        ScreenFrameItem {
            id: picture
            objectName: "screenPicture"
            anchors.fill: parent
            clip: true
            viewer: viewer
            visible: viewer.face === ScreenViewer.Picture
        }

        Item {
            id: gestures
            objectName: "pictureGestures"
            anchors.fill: parent
            enabled: viewer.face === ScreenViewer.Picture

            TapHandler {
                id: tapper
                longPressThreshold: 0.5
                onTapped: eventPoint => viewer.tap(eventPoint.position)
                onLongPressed: viewer.longPress(tapper.point.pressPosition)
            }
            PinchHandler {
                id: pinch
                target: null
                onActiveChanged: pinch.active ? viewer.pinchStarted() : viewer.pinchEnded()
                onActiveScaleChanged: if (pinch.active) viewer.pinchMoved(pinch.activeScale, pinch.centroid.position)
                onCentroidChanged: if (pinch.active) viewer.pinchMoved(pinch.activeScale, pinch.centroid.position)
            }
            // One finger (or the mouse) drags a zoomed picture; two fingers belong to the pinch.
            DragHandler {
                id: panDrag
                target: null
                maximumPointCount: 1
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchScreen
                onActiveChanged: if (panDrag.active) viewer.panStarted()
                // The translation is a vector; the viewer takes a point.
                onTranslationChanged: if (panDrag.active) viewer.panMoved(Qt.point(panDrag.translation.x, panDrag.translation.y))
            }
            WheelHandler {
                target: null
                onWheel: event => viewer.wheel(event.angleDelta)
            }
        }

        // The click ripple: a teal ring growing from 40 to 80 across as it fades.
        Rectangle {
            id: ripple
            objectName: "clickRipple"
            property real progress: 0
            visible: viewer.rippleShown
            width: 40 + 40 * progress
            height: width
            radius: width / 2
            x: viewer.rippleAt.x - width / 2
            y: viewer.rippleAt.y - height / 2
            color: "transparent"
            border.color: OV.teal
            border.width: 2
            opacity: 1 - progress
            NumberAnimation {
                id: rippleAnimation
                target: ripple
                property: "progress"
                from: 0
                to: 1
                duration: viewer.rippleDuration
                easing.type: Easing.OutCubic
            }
            Connections {
                target: viewer
                function onRippleStarted() { rippleAnimation.restart() }
            }
        }

        Rectangle {
            objectName: "controlHint"
            visible: viewer.face === ScreenViewer.Picture && viewer.showsHint
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 60
            width: Math.min(hintText.implicitWidth + 28, parent.width - 24)
            height: hintText.implicitHeight + 14
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.6)
            DialogText {
                id: hintText
                anchors.centerIn: parent
                width: parent.width - 28
                text: viewer.hintText
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 12
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
        }

        Column {
            objectName: "connectingFace"
            visible: viewer.face === ScreenViewer.Connecting
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 16
            Spinner {
                anchors.horizontalCenter: parent.horizontalCenter
                color: OV.teal
            }
            DialogText {
                width: parent.width
                text: viewer.connectingText
                color: "white"
                font.pixelSize: 16
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            DialogText {
                width: parent.width
                text: viewer.enableHint
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            DialogText {
                objectName: "desktopAskNote"
                width: parent.width
                text: viewer.desktopAskNote
                color: Qt.rgba(1, 1, 1, 0.4)
                font.pixelSize: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        Column {
            objectName: "failedFace"
            visible: viewer.face === ScreenViewer.Failed
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 16
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "cast"
                size: 64
                color: Qt.rgba(1, 1, 1, 0.2)
            }
            DialogText {
                width: parent.width
                text: viewer.errorText
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            DialogText {
                visible: viewer.showsPortNote
                width: parent.width
                text: viewer.portNote
                color: OV.amber
                font.pixelSize: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            HudPill {
                objectName: "reconnectButton"
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "refresh"
                label: "Reconnect"
                tone: OV.teal
                filled: true
                onActivated: viewer.reconnect()
            }
        }

        DialogText {
            objectName: "waitingFace"
            visible: viewer.face === ScreenViewer.Waiting
            anchors.centerIn: parent
            text: "Waiting for first frame…"
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 14
        }
    }

    // ---- the HUD ----
    Rectangle {
        id: hud
        objectName: "screenHud"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: hudRow.height + 28
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.8) }
            GradientStop { position: 1; color: "transparent" }
        }

        // On a narrow phone the buttons that do not fit go to a second line: every
        // control stays in sight.
        Item {
            anchors.fill: parent
            anchors.topMargin: 8

            Flow {
                id: hudRow
                x: 12
                width: parent.width - 24
                spacing: 8

                HudPill {
                    objectName: "backButton"
                    glyph: "arrow_back_ios_new"
                    label: "Back"
                    onActivated: {
                        viewer.back()
                        view.closed()
                    }
                }

                Rectangle {
                    id: statusPill
                    objectName: "statusPill"
                    readonly property color tone: viewer.face === ScreenViewer.Failed ? OV.red
                                                : viewer.face === ScreenViewer.Connecting ? OV.green : OV.teal
                    height: 36
                    width: statusRow.width + 24
                    radius: height / 2
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.18)
                    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.4)
                    Row {
                        id: statusRow
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: statusPill.tone
                        }
                        DialogText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: viewer.statusText
                            color: "white"
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                }

                HudPill {
                    objectName: "landscapeButton"
                    glyph: viewer.landscape ? "screen_lock_portrait" : "screen_rotation"
                    accessibleName: viewer.landscape ? "Portrait" : "Landscape"
                    onActivated: viewer.toggleLandscape()
                }
                HudPill {
                    objectName: "zoomOutButton"
                    glyph: "zoom_out"
                    accessibleName: "Zoom out"
                    onActivated: viewer.zoomOut()
                }
                HudPill {
                    objectName: "zoomInButton"
                    glyph: "zoom_in"
                    accessibleName: "Zoom in"
                    onActivated: viewer.zoomIn()
                }
                HudPill {
                    objectName: "keyboardButton"
                    glyph: "keyboard"
                    accessibleName: "Keyboard"
                    onActivated: keyboardDialog.open()
                }
                HudPill {
                    objectName: "controlButton"
                    glyph: viewer.controlOn ? "mouse" : "mouse_outlined"
                    label: viewer.controlText
                    tone: viewer.controlOn ? OV.teal : "white"
                    faint: !viewer.controlOn
                    onActivated: viewer.toggleControl()
                }
            }
        }
    }

    KeyboardInputDialog {
        id: keyboardDialog
        title: viewer.keyboardTitle
        onSend: text => viewer.sendText(text)
    }

    // A HUD button: a pill with an icon and an optional label.
    component HudPill: Rectangle {
        id: pill

        property string glyph: ""
        property string label: ""
        property string accessibleName: label
        property color tone: "white"
        property bool filled: false
        property bool faint: false
        signal activated()

        height: 36
        width: label === "" ? 36 : pillRow.width + 28
        radius: height / 2
        color: filled ? (pillArea.pressed ? Qt.darker(tone, 1.2) : tone)
                      : Qt.rgba(tone.r, tone.g, tone.b, pillArea.pressed ? 0.3 : (faint ? 0.08 : 0.16))
        border.width: pill.activeFocus ? 2 : 1
        border.color: pill.activeFocus ? "white" : Qt.rgba(tone.r, tone.g, tone.b, faint ? 0.2 : 0.35)

        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: accessibleName
        Accessible.onPressAction: pill.activated()
        Keys.onReturnPressed: pill.activated()
        Keys.onEnterPressed: pill.activated()
        Keys.onSpacePressed: pill.activated()

        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: pill.glyph
                size: 18
                color: pill.filled ? "black" : (pill.faint ? Qt.rgba(1, 1, 1, 0.6) : pill.tone)
            }
            Text {
                visible: pill.label !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: pill.label
                color: pill.filled ? "black" : (pill.faint ? Qt.rgba(1, 1, 1, 0.6) : pill.tone)
                font.pixelSize: 13
                font.bold: true
            }
        }

        MouseArea {
            id: pillArea
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: pill.activated()
        }
    }

    // "Type on …": one text field; Enter or "Send" hands a text that is not empty
    // on, and closes the dialog either way.
    component KeyboardInputDialog: Dialog {
        id: dialog
        objectName: "keyboardInputDialog"

        signal send(string text)

        function submit() {
            send(field.text)
            close()
        }

        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(340, (parent ? parent.width : 340) - 32)
        padding: 24
        onOpened: {
            field.text = ""
            field.forceActiveFocus()
        }

        background: Rectangle {
            color: OV.desktopPanel
            radius: 20
            border.color: Qt.rgba(1, 1, 1, 0.1)
        }

        header: DialogText {
            text: dialog.title
            color: "white"
            font.pixelSize: 18
            font.bold: true
            topPadding: 24
            leftPadding: 24
        }

        TextField {
            id: field
            objectName: "keyboardTextField"
            width: dialog.availableWidth
            placeholderText: "Enter text to type..."
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            Accessible.name: placeholderText
            background: Rectangle {
                implicitHeight: 36
                color: "transparent"
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: field.activeFocus ? 2 : 1
                    color: field.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.3)
                }
            }
            onAccepted: dialog.submit()
        }

        footer: DialogFooter {
            DialogButton {
                text: "Cancel"
                onClicked: dialog.close()
            }
            DialogButton {
                text: "Send"
                primary: true
                onClicked: dialog.submit()
            }
        }
    }
}
