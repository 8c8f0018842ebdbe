import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvane

// "Custom Image": the picture's preview with "Remove" when the tile has one, then
// "Upload Image" and "Search Giphy", and why the last picture was refused.
ColumnLayout {
    id: section

    property bool hasImage: false
    property string imageSource: ""
    property string errorText: ""
    signal removeRequested()
    signal uploadRequested()
    signal searchRequested()

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        FieldCaption {
            Layout.fillWidth: true
            text: "Custom Image"
        }
        Button {
            id: removeLink
            objectName: "removeImage"
            visible: section.hasImage
            flat: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Remove"
            contentItem: Text {
                text: "Remove"
                color: OV.red
                font.pixelSize: 12
                font.underline: true
            }
            background: FocusRing {
                visible: removeLink.visualFocus
                radius: 4
            }
            onClicked: section.removeRequested()
        }
    }

    // Drawn as the tiles draw it (a GIF plays).
    TilePicture {
        objectName: "customImagePreview"
        visible: section.hasImage
        Layout.preferredWidth: 64
        Layout.preferredHeight: 64
        source: section.imageSource
        radius: 12
        Accessible.role: Accessible.Graphic
        Accessible.name: "Custom image preview"
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        DialogButton {
            objectName: "uploadImage"
            Layout.fillWidth: true
            text: "Upload Image"
            onClicked: section.uploadRequested()
        }
        DialogButton {
            objectName: "searchGiphy"
            Layout.fillWidth: true
            text: "Search Giphy"
            onClicked: section.searchRequested()
        }
    }

    Text {
        objectName: "imageError"
        visible: section.errorText !== ""
        Layout.fillWidth: true
        text: section.errorText
        color: OV.red
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
