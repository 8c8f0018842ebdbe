pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orvane

// The paired phones, one page each, swiped sideways; markers under them when
// there is more than one. With none paired it shows the generic "Phone".
ColumnLayout {
    id: slider
    objectName: "devicesSlider"

    readonly property int count: pager.count
    property int shownIndex: 0
    readonly property var shown: count > 0 ? Orvane.devices.get(Math.min(shownIndex, count - 1)) : ({})
    readonly property string shownName: count > 0 ? shown.shownName : "Phone"
    readonly property string shownId: count > 0 ? shown.deviceId : ""
    readonly property string shownSecurity: count > 0 ? shown.securityText : ""

    function showPage(index: int) {
        if (index >= 0 && index < count)
            pager.currentIndex = index
    }

    spacing: 6

    ListView {
        id: pager
        Layout.fillWidth: true
        // Name, link, encryption, "model · os".
        Layout.preferredHeight: 74
        visible: count > 0
        clip: true
        // The card around it turns pages (drag, wheel, keys) and takes the clicks.
        interactive: false
        orientation: ListView.Horizontal
        spacing: 16 // keeps the neighbouring page's glow out of sight
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.StopAtBounds
        model: Orvane.devices
        onCurrentIndexChanged: slider.shownIndex = currentIndex
        onCountChanged: if (slider.shownIndex >= count) slider.shownIndex = Math.max(0, count - 1)
        delegate: DeviceSummary {
            required property string shownName
            required property string detail
            required securityText
            required security
            width: ListView.view.width
            height: ListView.view.height
            name: shownName
            // `detail` is the role; the summary's own property takes it.
            summaryDetail: detail
        }
    }

    DeviceSummary {
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        visible: pager.count === 0
    }

    Row {
        Layout.alignment: Qt.AlignHCenter
        visible: pager.count > 1
        spacing: 5
        Repeater {
            model: pager.count
            delegate: Rectangle {
                required property int index
                width: 5
                height: 5
                radius: 2.5
                color: index === slider.shownIndex ? "white" : Qt.rgba(1, 1, 1, 0.24)
            }
        }
    }
}
