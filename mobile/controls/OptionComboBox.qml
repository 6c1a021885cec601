pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A choice among an OptionEntry list, showing each entry's Name. Two-way: bind `selected` to the
// view model's entry and write `picked` back; the shown choice follows `selected`.
TextComboBox {
    id: combo

    property optionEntry selected
    signal picked(optionEntry entry)

    textRole: "Name"
    valueRole: "row"
    currentIndex: combo.indexOfValue(combo.selected)
    onActivated: index => combo.picked(combo.valueAt(index))
}
