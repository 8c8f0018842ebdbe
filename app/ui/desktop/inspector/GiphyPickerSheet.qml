pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The GIF picker: a sheet rising from the bottom of the window with GIPHY's
// trending GIFs, or a search, a page at a time. Picking a GIF downloads it; the
// sheet then hands its bytes on and closes. Without an API key it says where to
// get one and takes it.
Popup {
    id: sheet

    // The picked GIF's bytes (within the tile picture limit).
    signal gifPicked(var bytes)

    function openSheet() {
        open()
    }

    modal: true
    focus: true // its fields take the keyboard
    parent: Overlay.overlay
    width: Math.min(parent ? parent.width : 640, 640)
    height: Math.min(parent ? parent.height - 40 : 560, 600)
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: restingY
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    readonly property real restingY: parent ? parent.height - height : 0

    onAboutToShow: giphy.begin(searchField.text)
    onOpened: {
        // The transitions moved it; from here on it follows the window's size again.
        y = Qt.binding(() => sheet.restingY)
        // A search typed before a key is set waits in its own field for the key (and
        // never lands in the key's field); "GIPHY API key" or a click goes to that one.
        searchField.forceActiveFocus()
    }
    onClosed: giphy.stop()

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            to: sheet.restingY
            duration: 180
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "y"
            to: sheet.parent ? sheet.parent.height : 0
            duration: 140
            easing.type: Easing.InCubic
        }
    }

    GiphySearchModel {
        id: giphy
        onPicked: bytes => {
            sheet.gifPicked(bytes)
            sheet.close()
        }
    }

    // Rounded at the top only: the rounded bottom reaches past the window's edge.
    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -radius
            color: OV.desktopPanel
            radius: 24
            border.color: Qt.rgba(1, 1, 1, 0.1)
        }
    }

    // A round icon button of the header.
    component HeaderButton: ToolButton {
        id: headerButton

        property string glyph: ""

        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        display: AbstractButton.IconOnly
        contentItem: MaterialIcon {
            glyph: headerButton.glyph
            size: 18
            color: "white"
        }
        background: Rectangle {
            implicitWidth: 32
            implicitHeight: 32
            radius: 16
            color: headerButton.down ? Qt.rgba(1, 1, 1, 0.12)
                                     : headerButton.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
            border.width: headerButton.visualFocus ? 2 : 0
            border.color: OV.teal
        }
    }

    // A child rather than the contentItem: the ids inside must resolve at once.
    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: "GIF search"

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: "GIFs"
                color: "white"
                font.pixelSize: 18
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            HeaderButton {
                objectName: "giphyKeyButton"
                text: "GIPHY API key"
                glyph: "key"
                visible: !giphy.keyFormShown
                onClicked: {
                    giphy.editKey()
                    keyField.forceActiveFocus()
                }
            }
            HeaderButton {
                objectName: "giphyClose"
                text: "Close"
                glyph: "close"
                onClicked: sheet.close()
            }
        }

        // The API key: what it is for and where to get one, and the field to paste it.
        ColumnLayout {
            objectName: "giphyKeyForm"
            Layout.fillWidth: true
            visible: giphy.keyFormShown
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                DialogText {
                    objectName: "giphyKeyHelp"
                    Layout.fillWidth: true
                    text: giphy.keyHelp
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                DialogButton {
                    text: "Get a key"
                    onClicked: Qt.openUrlExternally(giphy.keyPageUrl)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                // A plain text input: a TextField in password mode (or an explicit
                // Accessible.passwordEdit) loses its accessible name in Qt 6.4. The
                // password echo alone still marks it as a password edit.
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 36
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.06)
                    border.color: keyField.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)

                    TextInput {
                        id: keyField
                        objectName: "giphyKeyField"

                        readonly property string placeholderText: giphy.keyPlaceholder

                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        verticalAlignment: TextInput.AlignVCenter
                        clip: true
                        echoMode: TextInput.Password
                        color: "white"
                        selectionColor: OV.teal
                        selectByMouse: true
                        activeFocusOnTab: true
                        font.pixelSize: 13
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "GIPHY API key"
                        Accessible.description: placeholderText
                        onAccepted: saveKey.clicked()

                        Text {
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            visible: keyField.text === ""
                            text: keyField.placeholderText
                            color: Qt.rgba(1, 1, 1, 0.35)
                            font.pixelSize: 13
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                    }
                }
                DialogButton {
                    id: saveKey
                    objectName: "giphySaveKey"
                    text: "Save"
                    primary: true
                    onClicked: {
                        if (giphy.setApiKey(keyField.text)) {
                            keyField.clear()
                            searchField.forceActiveFocus()
                        }
                    }
                }
                DialogButton {
                    text: "Cancel"
                    visible: giphy.hasKey
                    onClicked: {
                        keyField.clear()
                        giphy.closeKeyForm()
                        searchField.forceActiveFocus()
                    }
                }
            }
        }

        TextField {
            id: searchField
            objectName: "giphySearchField"
            Layout.fillWidth: true
            placeholderText: "Search GIPHY"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
            color: "white"
            selectByMouse: true
            leftPadding: 34
            Accessible.role: Accessible.EditableText
            Accessible.name: "Search GIPHY"
            background: Rectangle {
                implicitHeight: 38
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.06)
                border.color: searchField.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.12)
                MaterialIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "search"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
            }
            onTextEdited: giphy.searchSoon(text)
            onAccepted: giphy.search(text)
            Keys.onDownPressed: grid.forceActiveFocus()
        }

        RowLayout {
            Layout.fillWidth: true
            visible: giphy.hasKey
            spacing: 8
            Text {
                objectName: "giphyHeading"
                Layout.fillWidth: true
                text: giphy.heading
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 11
                font.bold: true
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 0.6
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Spinner {
                objectName: "giphyBusy"
                implicitWidth: 16
                implicitHeight: 16
                lineWidth: 2
                visible: giphy.loading || giphy.downloading
                Accessible.role: Accessible.ProgressBar
                Accessible.name: giphy.downloading ? "Downloading GIF" : "Loading"
            }
        }

        DialogText {
            objectName: "giphyError"
            Layout.fillWidth: true
            visible: text !== ""
            text: giphy.errorText
            color: OV.red
            wrapMode: Text.Wrap
        }

        Item {
            id: gridArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            readonly property int columns: Math.max(2, Math.floor(width / 140))
            readonly property real cellSide: Math.floor(width / columns)

            GridView {
                id: grid
                objectName: "giphyGrid"
                anchors.fill: parent
                cellWidth: gridArea.cellSide
                cellHeight: gridArea.cellSide
                model: giphy
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightFollowsCurrentItem: false
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: giphy.heading

                delegate: AbstractButton {
                    id: cell

                    required property int index
                    required property string name
                    required property url previewSource
                    required property int previewState
                    required property bool canPick

                    width: grid.cellWidth
                    height: grid.cellHeight
                    padding: 3
                    focus: GridView.isCurrentItem
                    enabled: canPick && !giphy.downloading
                    Accessible.role: Accessible.Button
                    Accessible.name: name
                    Keys.onReturnPressed: cell.clicked()
                    Keys.onEnterPressed: cell.clicked()
                    onClicked: {
                        grid.currentIndex = index
                        giphy.pick(index)
                    }

                    contentItem: Rectangle {
                        radius: 8
                        color: Qt.rgba(1, 1, 1, 0.06)
                        clip: true
                        opacity: cell.canPick ? 1 : 0.4

                        // A local file the model downloaded within its limits. Frames are
                        // not cached: a long GIF would otherwise be held whole, decoded.
                        AnimatedImage {
                            objectName: "giphyPreview"
                            anchors.fill: parent
                            visible: cell.previewState === GiphySearchModel.Shown
                            source: visible ? cell.previewSource : ""
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            cache: false
                            Accessible.ignored: true
                        }

                        // A preview refused or not reached, or let go for newer ones.
                        MaterialIcon {
                            objectName: "giphyPreviewMissing"
                            anchors.centerIn: parent
                            visible: cell.previewState === GiphySearchModel.Failed
                                     || cell.previewState === GiphySearchModel.Dropped
                            glyph: cell.previewState === GiphySearchModel.Failed ? "broken_image" : "image"
                            size: 28
                            color: Qt.rgba(1, 1, 1, 0.35)
                        }
                    }
                    background: FocusRing {
                        radius: 10
                        visible: cell.activeFocus
                    }
                }
            }

            DialogText {
                objectName: "giphyEmpty"
                anchors.centerIn: parent
                visible: text !== ""
                text: giphy.emptyText
                color: Qt.rgba(1, 1, 1, 0.5)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: "Powered by GIPHY"
                color: Qt.rgba(1, 1, 1, 0.4)
                font.pixelSize: 11
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            DialogButton {
                objectName: "giphyLoadMore"
                text: "Load more"
                visible: giphy.canLoadMore
                onClicked: giphy.loadMore()
            }
        }
    }
}
