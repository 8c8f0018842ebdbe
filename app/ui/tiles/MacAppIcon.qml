import QtQuick
import Qt5Compat.GraphicalEffects
import Orvane

// An application's own icon, looked up once per process (AppIconSource) after the
// view is first drawn: a small spinner meanwhile, the icon cropped to the square
// with rounded corners, or the fallback icon when there is none or it is unusable.
Item {
    id: appIcon

    property string appPath: ""
    property real size: 24
    property string fallbackIcon: ""
    property color fallbackColor: "white"
    property real fallbackSize: size

    readonly property bool loading: lookup.loading
    readonly property bool showsIcon: !lookup.loading && picture.status === Image.Ready

    implicitWidth: size
    implicitHeight: size

    AppIconSource {
        id: lookup
        appPath: appIcon.appPath
    }

    // The lookup starts once the view has been drawn in its window (never, for a
    // view gone before its first frame).
    Connections {
        target: appIcon.Window.window
        enabled: lookup.loading
        function onFrameSwapped() { lookup.start() }
    }

    Spinner {
        objectName: "appIconSpinner"
        anchors.centerIn: parent
        width: 14
        height: 14
        visible: lookup.loading
        lineWidth: 1.5
        color: Qt.rgba(1, 1, 1, 0.3)
    }

    Image {
        id: picture
        anchors.centerIn: parent
        width: appIcon.size
        height: appIcon.size
        visible: false // drawn through the rounded mask below
        source: lookup.source
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: true
    }

    OpacityMask {
        objectName: "appIconImage"
        anchors.fill: picture
        visible: appIcon.showsIcon
        source: picture
        maskSource: Rectangle { width: picture.width; height: picture.height; radius: 0.22 * appIcon.size }
    }

    MaterialIcon {
        objectName: "appIconFallback"
        anchors.centerIn: parent
        visible: !lookup.loading && !appIcon.showsIcon && picture.status !== Image.Loading
        name: appIcon.fallbackIcon
        size: appIcon.fallbackSize
        color: appIcon.fallbackColor
    }
}
