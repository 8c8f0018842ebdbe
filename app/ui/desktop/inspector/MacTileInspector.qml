pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QtMultimedia
import Orvane

// The designer's right-hand panel: everything about the selected tile, each edit
// stored at once. Shows nothing when the tile is gone (deleted, undone away).
Rectangle {
    id: panel

    property string deckId: ""
    property string tileId: ""
    signal closed()

    // The tile's colour as the views resolve it: where the colour dialog starts.
    readonly property var tileLook: OV.tile(inspector.color)

    color: OV.desktopPanel
    Accessible.role: Accessible.Pane
    Accessible.name: "Inspector"

    TileInspector {
        id: inspector
        bridge: Orvane
        deckId: panel.deckId
        tileId: panel.tileId
    }

    // The one player every sound preview goes through.
    SoundEffect {
        id: preview
    }

    Rectangle {
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.08)
    }

    RowLayout {
        id: header
        x: 20
        y: 16
        width: parent.width - 40
        MaterialIcon {
            glyph: "tune"
            size: 20
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Text {
            Layout.fillWidth: true
            text: "Inspector"
            color: "white"
            font.pixelSize: 16
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        IconButton {
            objectName: "inspectorClose"
            name: "Close"
            glyph: "close"
            onClicked: panel.closed()
        }
    }

    ScrollView {
        id: scroller
        objectName: "inspectorScroll"
        visible: inspector.exists
        anchors.fill: parent
        anchors.topMargin: header.y + header.height + 8
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            x: 20
            width: scroller.availableWidth - 40
            spacing: 12

            InspectorSection {
                title: "Action Type"
            }
            InspectorComboBox {
                objectName: "kindList"
                Layout.fillWidth: true
                entries: inspector.kindChoices
                chosenIndex: inspector.kindIndex
                noneText: inspector.kindText
                showIcons: true
                accessibleName: "Action"
                onChosen: index => inspector.chooseKind(index)
            }

            InspectorSection {
                title: "Appearance"
            }
            FieldCaption {
                text: "Label"
            }
            TextField {
                id: labelField
                objectName: "labelField"
                Layout.fillWidth: true
                text: inspector.label
                color: "white"
                selectByMouse: true
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.name: "Label"
                background: Rectangle {
                    implicitHeight: 34
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.06)
                    border.color: labelField.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
                }
                onTextEdited: inspector.setLabel(text)
                Component.onCompleted: cursorPosition = length
            }

            FieldCaption {
                text: "Color"
            }
            ColorSwatches {
                Layout.fillWidth: true
                colorText: inspector.color
                names: inspector.colorNames
                customChosen: inspector.customColor
                onNameChosen: name => inspector.setColorName(name)
                onCustomRequested: colorDialog.openWith(panel.tileLook.background)
            }

            FieldCaption {
                text: "Icon"
            }
            IconGrid {
                Layout.fillWidth: true
                icons: inspector.iconChoices
                current: inspector.icon
                onIconChosen: name => inspector.setIcon(name)
            }

            FieldCaption {
                text: "Button Sound"
            }
            InspectorComboBox {
                objectName: "soundList"
                Layout.fillWidth: true
                entries: inspector.soundChoices
                chosenIndex: inspector.soundIndex
                accessibleName: "Button Sound"
                onChosen: index => {
                    const url = inspector.chooseSound(index)
                    if (url.toString() !== "") {
                        preview.stop()
                        preview.source = url
                        preview.play()
                    }
                }
            }

            CustomImageSection {
                Layout.fillWidth: true
                hasImage: inspector.hasCustomImage
                imageSource: inspector.customImageSource
                errorText: inspector.imageError
                onRemoveRequested: inspector.removeCustomImage()
                onUploadRequested: imageChooser.open()
                onSearchRequested: gifSearch.openSheet()
            }

            InspectorSection {
                title: "Configuration"
            }
            MacConfigFields {
                Layout.fillWidth: true
                inspector: inspector
                fields: inspector.fields
            }

            Switch {
                id: askFirst
                objectName: "askBeforeRunning"
                Layout.fillWidth: true
                text: "Ask before running"
                checked: inspector.requiresConfirmation
                palette.dark: OV.teal // the track while on
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                Keys.onReturnPressed: askFirst.toggle()
                onToggled: inspector.setRequiresConfirmation(checked)
                contentItem: Text {
                    text: askFirst.text
                    color: "white"
                    font.pixelSize: 13
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: askFirst.indicator.width + askFirst.spacing
                }
            }

            TestRunRow {
                Layout.fillWidth: true
                status: inspector.testStatus
                message: inspector.testMessage
                onTestRequested: inspector.runTest()
            }

            DialogButton {
                objectName: "removeTile"
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 20
                text: "Remove Tile"
                contentItem: Text {
                    text: "Remove Tile"
                    color: OV.red
                    font.pixelSize: 13
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    inspector.removeTile()
                    panel.closed()
                }
            }
        }
    }

    GiphyPickerSheet {
        id: gifSearch
        onGifPicked: bytes => inspector.useDownloadedImage(bytes)
    }

    ColorPickerDialog {
        id: colorDialog
        onColorSelected: text => inspector.setCustomColor(text)
    }

    FileDialog {
        id: imageChooser
        objectName: "imageChooser"
        // Found at creation otherwise, before the panel is in its window.
        parentWindow: panel.Window.window
        title: "Choose an image"
        fileMode: FileDialog.OpenFile
        currentFolder: inspector.picturesFolder
        nameFilters: inspector.pictureFilters
        onAccepted: inspector.uploadImage(selectedFile)
    }
}
