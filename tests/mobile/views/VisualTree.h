#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// Items of a screen found through the visual tree, which also holds the delegates that lists and
// repeaters make.
namespace VisualTree {

inline void Collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        Collect(child, name, found);
    }
}

// Every item named `name` below `root`, in tree order.
inline QList<QQuickItem*> ItemsNamed(QQuickItem* root, const char* name) {
    QList<QQuickItem*> found;
    Collect(root, QString::fromLatin1(name), found);
    return found;
}

// The text items below `root` that would render markup: a text or text edit whose format is not
// plain text. Text boxes' placeholders are left out: they show only the app's own prompts.
inline QStringList RichTextItems(QQuickItem* root) {
    QStringList rich;
    for (QQuickItem* child : root->childItems()) {
        const bool showsText =
            (child->inherits("QQuickText") && !child->inherits("QQuickPlaceholderText")) ||
            child->inherits("QQuickTextEdit");
        if (showsText && child->property("textFormat").toInt() != Qt::PlainText)
            rich.append(QString::fromLatin1(child->metaObject()->className()) + u' ' +
                        child->property("text").toString());
        rich += RichTextItems(child);
    }
    return rich;
}

} // namespace VisualTree
