import QtQuick
import Orvane

// Stands in front of a shell: a spinner while the store loads, the onboarding
// until it has been seen, on the desktop the welcome screen until a phone is
// paired, then the shell's own content.
Item {
    id: gate

    property Component shell
    readonly property int stage: Orvane.gate

    Loader {
        anchors.fill: parent
        sourceComponent: gate.stage === GateStage.Loading ? loading
                       : gate.stage === GateStage.Onboarding ? onboarding
                       : gate.stage === GateStage.Welcome ? welcome
                       : gate.shell
    }

    Component {
        id: loading
        Item {
            objectName: "gateSpinner"
            Spinner {
                anchors.centerIn: parent
                width: 40
                height: 40
            }
        }
    }

    Component {
        id: onboarding
        // The onboarding sets the flag through the store; the gate then moves on.
        OnboardingSliderScreen { onCompleted: {} }
    }

    Component {
        id: welcome
        // The first pairing adds a device; the gate then shows the shell.
        MacWelcomeScreen { onCompleted: {} }
    }
}
