import QtQuick
import QtQuick.Controls.Universal

// A multi-line plain-text box bound two ways as a one-line box is: it shows `value` and signals
// `textEdited` for the user's edits only, so bind `value` to the view model's text and write
// `textEdited` back. Its document renders some characters its own way (CR LF and a lone CR as LF,
// a no-break space as a space), so writing every text change back would alter a value nobody
// edited.
TextArea {
    id: box

    property string value
    // Off until the box is complete (completing renders the text again) and while it shows
    // `value`.
    property bool userEdits: false

    signal textEdited

    function show() {
        const edits = box.userEdits;
        box.userEdits = false;
        box.text = box.value;
        box.userEdits = edits;
    }

    textFormat: TextEdit.PlainText
    onValueChanged: show()
    onTextChanged: {
        if (box.userEdits)
            box.textEdited();
    }
    Component.onCompleted: {
        show();
        box.userEdits = true;
    }
}
