pragma ComponentBehavior: Bound
import Brenvik.Mobile

// The main action of a screen: white caption on the primary fill in every state.
TextButton {
    id: control

    textColor: Theme.OnFillBrush
    background: PrimaryBackground {
        control: control
    }
}
