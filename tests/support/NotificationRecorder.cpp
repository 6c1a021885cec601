/*
 * Finds an object's change signals through its meta-object and turns each emission into a text
 * entry. The constructor connects them to three slots, which append to one list, so entries keep
 * the order of arrival. The recorder is a child of the observed object and is deleted with it.
 */
#include "support/NotificationRecorder.h"

#include <QMetaMethod>
#include <utility>

namespace Brenvik::Testing {

NotificationRecorder::NotificationRecorder(QObject* observed)
    : QObject(observed) {
    const QMetaObject* type = observed->metaObject();
    const QMetaObject* self = metaObject();
    const QMetaMethod notify = self->method(self->indexOfSlot("OnNotify()"));
    // Every argument-less signal <X>Changed(), also of a property not exposed to QML.
    const QByteArray suffix = QByteArrayLiteral("Changed");
    // The count includes inherited methods, so signals of base classes are recorded too.
    for (int i = 0; i < type->methodCount(); ++i) {
        const QMetaMethod method = type->method(i);
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Signal || method.parameterCount() != 0 ||
            !name.endsWith(suffix) || name.size() == suffix.size())
            continue;
        // All these signals share one slot without arguments, so the method index is kept to find
        // the name again: countChanged() is stored as "count".
        propertyOfSignal_.insert(method.methodIndex(),
                                 QString::fromLatin1(name.chopped(suffix.size())));
        connect(observed, method, this, notify);
    }
    const int changing = type->indexOfSignal("PropertyChanging(QString)");
    const int changed = type->indexOfSignal("PropertyChanged(QString)");
    // The index is -1 when the object has no such signal.
    if (changing >= 0)
        connect(observed, type->method(changing), this,
                self->method(self->indexOfSlot("OnChanging(QString)")));
    if (changed >= 0)
        connect(observed, type->method(changed), this,
                self->method(self->indexOfSlot("OnChanged(QString)")));
}

QStringList NotificationRecorder::Take() {
    return std::exchange(entries_, {});
}

void NotificationRecorder::OnChanging(const QString& name) {
    entries_ << QStringLiteral("changing ") + name;
}

void NotificationRecorder::OnChanged(const QString& name) {
    entries_ << QStringLiteral("changed ") + name;
}

void NotificationRecorder::OnNotify() {
    // The sender's signal index is valid only while a signal is calling this slot.
    entries_ << QStringLiteral("notify ") + propertyOfSignal_.value(senderSignalIndex());
}

} // namespace Brenvik::Testing
