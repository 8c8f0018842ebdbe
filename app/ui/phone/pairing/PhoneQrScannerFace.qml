import QtQuick
import QtMultimedia
import Orvane

// The QR scanner: the camera picture cropped to fill the screen, dimmed outside
// the square window where codes are read, with a back button and the title at
// the top and the hint near the bottom. Without a camera it says so, with the
// other ways in (the code, the address) in place of the viewfinder.
Rectangle {
    id: face

    // Set as the face is loaded.
    property PhonePairingEntry entry: null

    function back() {
        if (entry)
            entry._stopScanner()
    }

    color: "black"
    focus: true
    Keys.onEscapePressed: face.back()
    Keys.onBackPressed: face.back()

    VideoOutput {
        id: video
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    QrScanner {
        id: scanner
        videoSink: video.videoSink
        viewSize: Qt.size(face.width, face.height)
        onDetected: text => { if (face.entry) face.entry._onQRCodeScanned(text) }
    }

    ScannerOverlayPainter {
        anchors.fill: parent
        visible: scanner.working
        window: scanner.window
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 340)
        visible: !scanner.working
        spacing: 16

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: "no_photography"
            size: 48
            color: Qt.rgba(1, 1, 1, 0.4)
        }
        Text {
            objectName: "scannerProblem"
            width: parent.width
            text: scanner.problem
            color: "white"
            font.pixelSize: 16
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        PhoneWideButton {
            width: parent.width
            implicitHeight: 48
            label: "Type the code"
            glyph: "dialpad"
            fill: "#00CDD2"
            onTapped: face.back()
        }
        PhoneWideButton {
            width: parent.width
            implicitHeight: 48
            label: "Connect via IP Address"
            glyph: "lan"
            outline: "#00CDD2"
            onTapped: if (face.entry) face.entry.askForAddress()
        }
    }

    PhoneRoundIconButton {
        id: back
        x: 16
        y: 12
        glyph: "arrow_back"
        accessibleName: "Back"
        onTapped: face.back()
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: back.verticalCenter
        text: "Scan QR Code"
        color: "white"
        font.pixelSize: 18
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Rectangle {
        visible: scanner.working
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        anchors.bottomMargin: 40
        height: hint.implicitHeight + 32
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.6)
        Text {
            id: hint
            anchors.centerIn: parent
            width: parent.width - 32
            text: "Align the QR code on your computer screen within the frame to pair automatically."
            color: "white"
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
