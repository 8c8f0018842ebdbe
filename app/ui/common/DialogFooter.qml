import QtQuick
import QtQuick.Layouts

// A dialog's button row, right-aligned inside the dialog's 24 margin.
Item {
    default property alias buttons: row.data

    implicitHeight: row.implicitHeight + 44

    RowLayout {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.top: parent.top
        anchors.topMargin: 4
        spacing: 8
    }
}
