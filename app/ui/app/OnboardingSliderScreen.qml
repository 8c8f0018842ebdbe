pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Orvane

// The three-slide introduction shown once on both sides. The last slide's
// "Get Started", or "Skip" on any slide, records that it was seen; the gate then
// moves on. It takes the keyboard as it appears: Enter or Space for the button,
// the arrow keys to turn slides, Escape to skip.
Rectangle {
    id: screen
    objectName: "onboarding"
    color: "black"

    signal completed()

    readonly property var slides: [
        { title: "Wireless Control", text: "Turn your phone into a powerful companion deck for your " + Orvane.desktopNoun + ".",
          glyph: "wifi", color: OV.blue },
        { title: "Powerful Automation", text: "Run shell commands, execute shortcuts, and control media playback.",
          glyph: "bolt", color: OV.teal },
        { title: "Fully Customizable", text: "Design your own layout with beautiful glassmorphism and retro themes.",
          glyph: "palette", color: OV.violet }
    ]
    readonly property color slideColor: slides[pager.currentIndex].color
    readonly property bool lastSlide: pager.currentIndex === slides.length - 1

    function next() {
        if (lastSlide)
            finish()
        else
            pager.incrementCurrentIndex()
    }
    function finish() {
        Orvane.completeOnboarding()
        completed()
    }

    Component.onCompleted: nextButton.forceActiveFocus()
    Keys.onEscapePressed: screen.finish()
    Keys.onRightPressed: pager.incrementCurrentIndex()
    Keys.onLeftPressed: pager.decrementCurrentIndex()

    // Soft circles behind the slides, drawn once into a layer: they drift for a short
    // intro while the window is in front, then hold still, so a screen nobody touches
    // draws nothing (full-window gradients cost a core on software rendering).
    property real phase
    NumberAnimation on phase {
        to: 0.25
        duration: 4000
        easing.type: Easing.OutSine
        running: screen.visible && screen.Window.active && screen.phase < 0.25
    }

    Item {
        anchors.fill: parent
        layer.enabled: true

        Rectangle {
            anchors.fill: parent
            color: "black"
        }

        RadialGradient {
            x: Math.cos(Math.PI * screen.phase) * 50 - 100 - 100
            y: Math.sin(Math.PI * screen.phase) * 100 - 100 - 100
            width: 600
            height: 600
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(screen.slideColor.r, screen.slideColor.g, screen.slideColor.b, 0.4) }
                GradientStop { position: 0.5; color: "transparent" }
            }
        }

        RadialGradient {
            x: screen.width - width - (Math.sin(Math.PI * screen.phase) * 50 - 100) + 125
            y: screen.height - height - (Math.cos(Math.PI * screen.phase) * 100 - 150) + 125
            width: 750
            height: 750
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(OV.violet.r, OV.violet.g, OV.violet.b, 0.3) }
                GradientStop { position: 0.5; color: "transparent" }
            }
        }

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.3)
        }
    }

    SwipeView {
        id: pager
        objectName: "onboardingPager"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomRow.top
        clip: true
        // A page turn takes 300 ms, by swipe or by the button.
        Component.onCompleted: (contentItem as ListView).highlightMoveDuration = 300

        Repeater {
            model: screen.slides
            delegate: Item {
                id: slide
                required property var modelData

                ColumnLayout {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 460)
                    spacing: 20

                    Item {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 160
                        Layout.preferredHeight: 160

                        RectangularGlow {
                            anchors.fill: circle
                            glowRadius: 24
                            cornerRadius: circle.radius + glowRadius
                            color: Qt.rgba(slide.modelData.color.r, slide.modelData.color.g, slide.modelData.color.b, 0.3)
                        }
                        Rectangle {
                            id: circle
                            anchors.fill: parent
                            radius: width / 2
                            color: Qt.rgba(slide.modelData.color.r, slide.modelData.color.g, slide.modelData.color.b, 0.15)
                            MaterialIcon {
                                anchors.centerIn: parent
                                glyph: slide.modelData.glyph
                                size: 80
                                color: slide.modelData.color
                            }
                        }
                    }

                    Text {
                        Layout.fillWidth: true
                        text: slide.modelData.title
                        color: "white"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        font.pixelSize: 32
                        font.weight: Font.Black
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }

                    Text {
                        Layout.fillWidth: true
                        text: slide.modelData.text
                        color: Qt.rgba(1, 1, 1, 0.7)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    Button {
        id: skip
        objectName: "onboardingSkip"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
        visible: !screen.lastSlide
        flat: true
        focusPolicy: Qt.StrongFocus
        text: "Skip"
        Accessible.name: text
        Keys.onReturnPressed: screen.finish()
        onClicked: screen.finish()
        contentItem: Text {
            text: skip.text
            color: Qt.rgba(1, 1, 1, 0.75)
            font.pixelSize: 15
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitWidth: 72
            implicitHeight: 36
            radius: 18
            color: skip.down ? Qt.rgba(1, 1, 1, 0.14) : skip.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
            border.width: skip.visualFocus ? 2 : 0
            border.color: "white"
        }
    }

    RowLayout {
        id: bottomRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 32
        height: 60

        Row {
            spacing: 8
            Repeater {
                model: screen.slides.length
                delegate: Rectangle {
                    required property int index
                    readonly property bool current: index === pager.currentIndex
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    width: current ? 24 : 8
                    height: 8
                    radius: 4
                    color: current ? screen.slideColor : Qt.rgba(1, 1, 1, 0.2)
                    Behavior on width { NumberAnimation { duration: 300 } }
                    Behavior on color { ColorAnimation { duration: 300 } }
                }
            }
        }

        Item { Layout.fillWidth: true }

        Item {
            id: nextButton
            objectName: "onboardingNext"
            activeFocusOnTab: true
            focus: true
            Accessible.role: Accessible.Button
            Accessible.name: screen.lastSlide ? "Get Started" : "Next"
            Accessible.onPressAction: screen.next()
            Keys.onReturnPressed: screen.next()
            Keys.onEnterPressed: screen.next()
            Keys.onSpacePressed: screen.next()
            Layout.preferredWidth: nextContent.implicitWidth + 40
            Layout.preferredHeight: 56
            Behavior on Layout.preferredWidth { NumberAnimation { duration: 300 } }

            RectangularGlow {
                anchors.fill: pill
                glowRadius: 12
                cornerRadius: pill.radius + glowRadius
                color: Qt.rgba(screen.slideColor.r, screen.slideColor.g, screen.slideColor.b, 0.4)
            }
            Rectangle {
                id: pill
                anchors.fill: parent
                radius: 30
                color: screen.slideColor
                border.width: nextButton.activeFocus ? 2 : 0
                border.color: "white"
                Behavior on color { ColorAnimation { duration: 300 } }
            }
            Row {
                id: nextContent
                anchors.centerIn: parent
                spacing: 8
                Text {
                    visible: screen.lastSlide
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Get Started"
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                }
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "arrow_forward_rounded"
                    size: 24
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: screen.next()
            }
        }
    }
}
