pragma ComponentBehavior: Bound
import Brenvik.Mobile

// A choice among an OptionEntry list, showing each entry's Name. Two-way: bind `selected` to the
// view model's entry and write `picked` back; the shown choice follows `selected`.
TextComboBox {
    id: combo

    property optionEntry selected
    signal picked(optionEntry entry)

    textRole: "Name"
    valueRole: "row"
    // Also read again when the entries arrive: the choice may come before them.
    currentIndex: combo.count > 0 ? combo.indexOfValue(combo.selected) : -1
    onActivated: index => combo.picked(combo.valueAt(index))
}
