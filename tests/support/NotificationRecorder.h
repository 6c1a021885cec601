#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Brenvik::Testing {

// Records, in order, what an observable object announces: "changing X" and "changed X" from its
// generic PropertyChanging / PropertyChanged signals and "notify X" from its signal XChanged().
class NotificationRecorder final : public QObject {
    Q_OBJECT
public:
    explicit NotificationRecorder(QObject* observed);

    const QStringList& Entries() const { return entries_; }
    // The entries since the last call.
    QStringList Take();

private slots:
    void OnChanging(const QString& name);
    void OnChanged(const QString& name);
    void OnNotify();

private:
    QStringList entries_;
    QHash<int, QString> propertyOfSignal_;
};

} // namespace Brenvik::Testing
