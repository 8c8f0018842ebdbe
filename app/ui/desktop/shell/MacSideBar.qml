pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The desktop side bar: the paired phones, the pages (decks) with their menu and
// dialogs, "New Page", the about box and help.
Rectangle {
    id: sideBar
    color: OV.desktopPanel
    radius: 16

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        DevicesCard {
            Layout.fillWidth: true
            onPairingRequested: pairingDialog.open()
        }

        Text {
            text: "Pages"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 0.5
        }

        ListView {
            id: pages
            objectName: "pageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: Orvane.decks

            delegate: Rectangle {
                id: entry
                required property int index
                required property string deckId
                required property string name
                required property int tileCount
                required property bool isActive
                required property var preview
                required property string targetApp
                // A page that should follow an application this desktop cannot tell.
                readonly property bool cannotFollow: targetApp !== "" && Orvane.followFrontAppNote !== ""

                width: ListView.view.width
                height: Math.max(52, pageText.implicitHeight + 16)
                radius: 10
                color: isActive ? Qt.rgba(1, 1, 1, 0.1) : entryArea.containsMouse ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                border.width: activeFocus ? 2 : 0
                border.color: OV.teal
                Behavior on color { ColorAnimation { duration: 120 } }
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: entry.name
                Accessible.description: (entry.targetApp === "" ? subtitle.text
                                                                : subtitle.text + ", switches to this page when " + entry.targetApp + " is in front")
                                        + (cannotFollow ? ". " + followNote.text : "")
                Accessible.onPressAction: Orvane.setActiveDeck(entry.deckId)
                Keys.onReturnPressed: Orvane.setActiveDeck(entry.deckId)
                Keys.onEnterPressed: Orvane.setActiveDeck(entry.deckId)
                Keys.onSpacePressed: Orvane.setActiveDeck(entry.deckId)
                Keys.onMenuPressed: pageMenu.openFor(entry.deckId)

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 10

                    DeckPreview { slotsPreview: entry.preview }

                    ColumnLayout {
                        id: pageText
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: entry.name
                            color: "white"
                            font.bold: true
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        Text {
                            id: subtitle
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            text: Orvane.pageSubtitle(entry.index, entry.tileCount)
                            color: Qt.rgba(1, 1, 1, 0.6) // reads at 4.5:1 on the highlighted entry too
                            font.pixelSize: 11
                        }
                        Text {
                            id: followNote
                            objectName: "followFrontAppNote"
                            Layout.fillWidth: true
                            visible: entry.cannotFollow
                            text: Orvane.followFrontAppNote
                            color: OV.amber
                            font.pixelSize: 11
                            wrapMode: Text.WordWrap
                        }
                    }

                    // The page follows an application in front.
                    MaterialIcon {
                        objectName: "autoSwitchMark"
                        visible: entry.targetApp !== ""
                        glyph: "sync_alt"
                        size: 16
                        color: OV.teal
                        ToolTip.visible: autoSwitchHover.hovered
                        ToolTip.text: "Switches to this page when " + entry.targetApp + " is in front"
                        HoverHandler { id: autoSwitchHover }
                    }
                }

                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: mouse => {
                        if (mouse.button === Qt.RightButton)
                            pageMenu.openFor(entry.deckId)
                        else
                            Orvane.setActiveDeck(entry.deckId)
                    }
                }
            }
        }

        Item {
            id: newPage
            objectName: "newPageButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "New Page"
            Accessible.onPressAction: Orvane.addNextPage()
            Keys.onReturnPressed: Orvane.addNextPage()
            Keys.onEnterPressed: Orvane.addNextPage()
            Keys.onSpacePressed: Orvane.addNextPage()

            DashedBorderPainter {
                anchors.fill: parent
                color: newPage.activeFocus ? OV.teal : Qt.rgba(1, 1, 1, 0.3)
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "add"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "New Page"
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 13
                    font.bold: true
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Orvane.addNextPage()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        MacScreenShareTile {
            Layout.fillWidth: true
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        SideBarLink {
            Layout.fillWidth: true
            glyph: "history"
            text: "Activity"
            onActivated: activityDialog.open()
        }

        SideBarLink {
            Layout.fillWidth: true
            glyph: "info_outlined"
            text: "About Orvane"
            trailing: AppInfo.versionLabel
            onActivated: aboutDialog.open()
        }

        SideBarLink {
            Layout.fillWidth: true
            glyph: "help_outline"
            text: "Help & Feedback"
            onActivated: helpDialog.open()
        }
    }

    PageMenu {
        id: pageMenu
        onChosen: (action, deckId) => {
            const deck = Orvane.decks.get(Orvane.decks.indexOf(deckId))
            if (action === "rename")
                renameDialog.openFor(deckId, deck.name)
            else if (action === "autoSwitch")
                targetAppDialog.openFor(deckId, deck.targetApp)
            else if (action === "delete")
                Orvane.deleteDeck(deckId)
        }
    }

    PageTextDialog {
        id: renameDialog
        objectName: "renameDialog"
        title: "Rename Page"
        hint: "Page Name"
        onSaved: (deckId, text) => Orvane.renameDeck(deckId, text)
    }

    PageTextDialog {
        id: targetAppDialog
        objectName: "targetAppDialog"
        title: "Auto-switch Target"
        hint: "e.g. Spotify, Code, Safari"
        note: "Leave empty to disable"
        suggestions: AutoSwitchApps {}
        onSaved: (deckId, text) => Orvane.updateDeckTargetApp(deckId, text)
    }

    PairingDialog {
        id: pairingDialog
    }

    ActivityDialog {
        id: activityDialog
        objectName: "activityDialog"
    }

    AboutDialog {
        id: aboutDialog
        objectName: "aboutDialog"
    }

    HelpDialog {
        id: helpDialog
        objectName: "helpDialog"
    }
}
