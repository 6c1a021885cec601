pragma ComponentBehavior: Bound
import Brenvik.Mobile

// A button that runs its command, enabled while the command can execute.
TextButton {
    id: control

    required property Command command

    enabled: control.command.canExecute
    onClicked: control.command.execute()
}
