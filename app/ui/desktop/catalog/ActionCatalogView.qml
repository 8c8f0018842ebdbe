pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// The palette under the phone mock-up: the installed applications ("Apps") and
// the catalogue's other actions ("Controls") as entries to drag onto a slot. Its
// tab, search, filter and sort last as long as it is on screen.
Item {
    id: view

    // Set by the designer while the tile inspector is open: no menu, no search box.
    property bool compact: false
    // The entry picked without a drag, as JSON ("" when none), for the designer to place.
    readonly property string selectedActionJson: catalog.selectedActionJson

    function clearSelection() {
        catalog.clearSelection()
    }

    implicitWidth: 360
    implicitHeight: 320

    onVisibleChanged: {
        if (visible)
            catalog.ensureLoaded()
    }

    CatalogModel {
        id: catalog
        compact: view.compact
    }

    // One of the two tabs.
    component TabChoice: Button {
        id: tabChoice

        required property int tabIndex
        readonly property bool current: catalog.tab === tabIndex

        implicitHeight: 26
        leftPadding: 12
        rightPadding: 12
        topPadding: 0
        bottomPadding: 0
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: current
        onClicked: catalog.tab = tabIndex

        contentItem: Text {
            text: tabChoice.text
            color: tabChoice.current ? OV.textOn(OV.blue) : Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 12
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: tabChoice.current ? OV.blue : "transparent"
            border.width: tabChoice.visualFocus ? 1.5 : 0
            border.color: "white"
        }
    }

    // A ticked choice of the "Sort & Filter" menu. A checkable item ticks itself
    // when chosen; the tick follows the palette's state instead.
    component MenuChoice: MenuItem {
        id: menuChoice

        property bool current: false
        signal chosen()

        checkable: true
        checked: current
        Accessible.name: text
        onTriggered: {
            chosen()
            checked = Qt.binding(() => menuChoice.current)
        }
    }

    component MenuHeading: MenuItem {
        enabled: false
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 0.6
        Accessible.name: text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                objectName: "catalogTabs"
                implicitWidth: tabRow.implicitWidth + 6
                implicitHeight: 32
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.06)
                border.color: Qt.rgba(1, 1, 1, 0.08)

                Row {
                    id: tabRow
                    anchors.centerIn: parent
                    spacing: 2
                    TabChoice { objectName: "appsTab"; text: "Apps"; tabIndex: CatalogModel.Apps }
                    TabChoice { objectName: "controlsTab"; text: "Controls"; tabIndex: CatalogModel.Controls }
                }
            }

            Button {
                id: sortButton
                objectName: "sortFilterButton"
                visible: catalog.tab === CatalogModel.Apps && !view.compact
                implicitWidth: 32
                implicitHeight: 32
                padding: 0
                Accessible.role: Accessible.Button
                Accessible.name: "Sort & Filter"
                ToolTip.visible: hovered
                ToolTip.text: "Sort & Filter"
                onClicked: sortMenu.open()

                contentItem: MaterialIcon {
                    glyph: "sort"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
                background: Rectangle {
                    radius: 10
                    color: sortButton.down || sortMenu.visible ? Qt.rgba(1, 1, 1, 0.12)
                                                                : sortButton.hovered ? Qt.rgba(1, 1, 1, 0.09)
                                                                                     : Qt.rgba(1, 1, 1, 0.06)
                    border.width: sortButton.visualFocus ? 1.5 : 1
                    border.color: sortButton.visualFocus ? "white" : Qt.rgba(1, 1, 1, 0.08)
                }

                Menu {
                    id: sortMenu
                    objectName: "sortFilterMenu"
                    y: sortButton.height + 4
                    palette.window: "#2A2A2D"
                    palette.windowText: "white"
                    palette.dark: Qt.rgba(1, 1, 1, 0.12)
                    palette.light: Qt.rgba(1, 1, 1, 0.08)
                    palette.midlight: Qt.rgba(1, 1, 1, 0.14)
                    palette.mid: Qt.rgba(1, 1, 1, 0.12)
                    palette.disabled.windowText: Qt.rgba(1, 1, 1, 0.45)

                    MenuHeading { text: "FILTER APPS" }
                    MenuChoice {
                        text: "All Apps"
                        current: catalog.filter === CatalogModel.All
                        onChosen: catalog.filter = CatalogModel.All
                    }
                    MenuChoice {
                        text: "Installed Apps"
                        current: catalog.filter === CatalogModel.Installed
                        onChosen: catalog.filter = CatalogModel.Installed
                    }
                    MenuChoice {
                        text: "System Apps"
                        current: catalog.filter === CatalogModel.System
                        onChosen: catalog.filter = CatalogModel.System
                    }
                    MenuSeparator {}
                    MenuHeading { text: "SORT BY" }
                    MenuChoice {
                        text: "Alphabetical"
                        current: catalog.sort === CatalogModel.Alpha
                        onChosen: catalog.sort = CatalogModel.Alpha
                    }
                    MenuChoice {
                        text: "Newest First"
                        current: catalog.sort === CatalogModel.Newest
                        onChosen: catalog.sort = CatalogModel.Newest
                    }
                    MenuChoice {
                        text: "Oldest First"
                        current: catalog.sort === CatalogModel.Oldest
                        onChosen: catalog.sort = CatalogModel.Oldest
                    }
                }
            }

            Rectangle {
                objectName: "searchBox"
                visible: !view.compact
                Layout.fillWidth: true
                implicitHeight: 32
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: searchField.activeFocus ? 1.5 : 1
                border.color: searchField.activeFocus ? OV.blue : Qt.rgba(1, 1, 1, 0.08)

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 8
                    spacing: 6

                    MaterialIcon {
                        glyph: "search"
                        size: 16
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }

                    TextField {
                        id: searchField
                        objectName: "searchField"
                        Layout.fillWidth: true
                        padding: 0
                        background: null
                        text: catalog.searchText
                        placeholderText: "Search..."
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
                        color: "white"
                        font.pixelSize: 13
                        selectByMouse: true
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "Search..."
                        onTextEdited: catalog.searchText = text
                        Keys.onEscapePressed: event => {
                            event.accepted = catalog.searchText !== ""
                            catalog.searchText = ""
                        }
                    }

                    Text {
                        objectName: "entryCount"
                        visible: catalog.query === ""
                        text: String(catalog.count)
                        color: Qt.rgba(1, 1, 1, 0.6) // reads at 4.5:1 on the search field
                        font.pixelSize: 11
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    AbstractButton {
                        id: clearButton
                        objectName: "clearSearch"
                        visible: catalog.query !== ""
                        implicitWidth: 20
                        implicitHeight: 20
                        Accessible.role: Accessible.Button
                        Accessible.name: "Clear search"
                        onClicked: catalog.searchText = ""

                        contentItem: MaterialIcon {
                            glyph: "close"
                            size: 16
                            color: clearButton.hovered ? "white" : Qt.rgba(1, 1, 1, 0.6)
                        }
                        background: Rectangle {
                            radius: 10
                            color: "transparent"
                            border.width: clearButton.visualFocus ? 1.5 : 0
                            border.color: "white"
                        }
                    }
                }
            }

            Item {
                visible: view.compact
                Layout.fillWidth: true
            }
        }

        Item {
            id: gridArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            readonly property var geometry: catalog.gridGeometry(width)

            GridView {
                id: grid
                objectName: "catalogGrid"
                // A spacing's width past the right edge: each cell is drawn with the
                // spacing after it, and the last column's falls outside (clipped).
                width: parent.width + gridArea.geometry.spacing + 1
                height: parent.height
                cellWidth: gridArea.geometry.cellWidth + gridArea.geometry.spacing
                cellHeight: gridArea.geometry.cellHeight + gridArea.geometry.spacing
                visible: catalog.tab === CatalogModel.Apps
                model: visible ? catalog : null
                // Rows above and below the view are made ahead, so scrolling does not
                // create delegates in bursts.
                cacheBuffer: 2 * cellHeight
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightFollowsCurrentItem: false
                ScrollBar.vertical: scrollBar
                Accessible.role: Accessible.List
                Accessible.name: catalog.tab === CatalogModel.Apps ? "Apps" : "Controls"
                Keys.onEscapePressed: catalog.clearSelection()

                // The roles come through `model`: as required properties of their own
                // they would shadow the entry's properties of the same names.
                delegate: CatalogItem {
                    required property int index
                    required property var model

                    label: model.label
                    icon: model.icon
                    appPath: model.appPath
                    actionJson: model.actionJson
                    description: model.description
                    width: gridArea.geometry.cellWidth
                    height: gridArea.geometry.cellHeight
                    focus: GridView.isCurrentItem
                    dragProxy: carrier
                    selected: model.entryKey === catalog.selectedKey
                    onPicked: {
                        grid.currentIndex = index
                        grid.forceActiveFocus()
                        catalog.toggleSelection(index)
                    }
                }
            }


            // The controls, one titled grid per group (all made at once: a screen
            // reader finds every group); Tab moves between groups, the arrow keys
            // within one, and the view follows the entry that has the focus.
            Flickable {
                id: groupList
                objectName: "controlGroups"
                visible: catalog.tab === CatalogModel.Controls
                anchors.fill: parent
                contentWidth: width
                contentHeight: groupColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                function reveal(item: Item) {
                    const top = item.mapToItem(groupColumn, 0, 0).y
                    if (top < contentY)
                        contentY = top
                    else if (top + item.height > contentY + height)
                        contentY = Math.min(top + item.height - height, contentHeight - height)
                }

                Column {
                    id: groupColumn
                    width: groupList.width
                    spacing: 10

                    Repeater {
                        model: groupList.visible ? catalog.groups : []

                        delegate: Column {
                            id: group
                            required property var modelData
                            width: groupColumn.width
                            spacing: 6

                            Text {
                                objectName: "groupTitle:" + group.modelData.title
                                text: group.modelData.title
                                color: Qt.rgba(1, 1, 1, 0.6)
                                font.pixelSize: 11
                                font.bold: true
                                font.letterSpacing: 0.6
                                font.capitalization: Font.AllUppercase
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }

                            GridView {
                                id: groupGrid
                                objectName: "controlGroup:" + group.modelData.title
                                width: parent.width + gridArea.geometry.spacing + 1
                                height: Math.ceil(count / Math.max(1, gridArea.geometry.columns)) * cellHeight
                                cellWidth: gridArea.geometry.cellWidth + gridArea.geometry.spacing
                                cellHeight: gridArea.geometry.cellHeight + gridArea.geometry.spacing
                                interactive: false
                                model: group.modelData.count
                                activeFocusOnTab: true
                                keyNavigationEnabled: true
                                highlightFollowsCurrentItem: false
                                Accessible.role: Accessible.List
                                Accessible.name: group.modelData.title
                                Keys.onEscapePressed: catalog.clearSelection()

                                delegate: CatalogItem {
                                    required property int index
                                    readonly property int row: group.modelData.first + index
                                    readonly property var entry: catalog.get(row)

                                    label: entry.label || ""
                                    icon: entry.icon || ""
                                    description: entry.description || ""
                                    actionJson: entry.actionJson || ""
                                    width: gridArea.geometry.cellWidth
                                    height: gridArea.geometry.cellHeight
                                    focus: GridView.isCurrentItem
                                    dragProxy: carrier
                                    selected: entry.entryKey === catalog.selectedKey
                                    onActiveFocusChanged: {
                                        if (activeFocus)
                                            groupList.reveal(this)
                                    }
                                    onPicked: {
                                        groupGrid.currentIndex = index
                                        groupGrid.forceActiveFocus()
                                        catalog.toggleSelection(row)
                                    }
                                }
                            }
                        }
                    }
                    // The plugins' actions follow the built-in groups, a section each.
                    PluginCatalogSections {
                        objectName: "pluginSections"
                        width: groupColumn.width
                        catalogModel: catalog
                        dragProxy: carrier
                        geometry: gridArea.geometry
                    }
                }
            }

            ScrollBar {
                id: scrollBar
                visible: grid.visible
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: parent.right
            }

            Spinner {
                objectName: "catalogSpinner"
                anchors.centerIn: parent
                visible: catalog.loading && catalog.count === 0
                color: OV.blue
            }
        }
    }

    CatalogDragProxy {
        id: carrier
        objectName: "catalogDragProxy"
        parent: view.Window.contentItem
    }
}
