pragma ComponentBehavior: Bound
import Brenvik.Mobile

// The main action of a screen, run by a command: a command button in the primary button's look.
CommandButton {
    id: control

    textColor: Theme.OnFillBrush
    background: PrimaryBackground {
        control: control
    }
}
