#pragma once

#include "records/EntryDocument.h"
#include "records/GroupEntry.h"
#include "viewmodels/ObservableObject.h"

#include <QCoroTask>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtQmlIntegration>
#include <memory>

namespace Brenvik {

class ApiClient;

// One entry of a group page: an expandable row that fetches the entry's rich document the first
// time it is expanded and keeps it for the row's life.
//
// QML reads Document as a QVariant that holds the Ref<EntryDocument> the document panel takes,
// or null while there is none.
class GroupEntryViewModel final : public Brenvik::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the group page.")
    Q_PROPERTY(QString Name READ Name CONSTANT FINAL)
    Q_PROPERTY(bool HasDocument READ HasDocument CONSTANT FINAL)
    Q_PROPERTY(bool IsExpanded READ IsExpanded WRITE setIsExpanded NOTIFY IsExpandedChanged FINAL)
    Q_PROPERTY(QVariant Document READ DocumentValue NOTIFY DocumentChanged FINAL)
    Q_PROPERTY(QString EntryStatus READ EntryStatus NOTIFY EntryStatusChanged FINAL)
public:
    static constexpr QStringView LoadingText = u"불러오는 중…";
    static_assert(LoadingText.size() == 7);

    GroupEntryViewModel(std::shared_ptr<ApiClient> api, QString groupId, Ref<GroupEntry> entry,
                        QObject* parent = nullptr);

    const Ref<GroupEntry>& Entry() const { return entry_; }
    QString Name() const { return entry_->Name; }
    bool HasDocument() const { return entry_->HasDocument; }

    bool IsExpanded() const { return isExpanded_; }
    void setIsExpanded(bool value);
    const Ref<EntryDocument>& Document() const { return document_; }
    QVariant DocumentValue() const;
    QString EntryStatus() const { return entryStatus_; }

signals:
    void IsExpandedChanged();
    void DocumentChanged();
    void EntryStatusChanged();

private:
    void OnIsExpandedChanged(bool value);
    [[nodiscard]] QCoro::Task<> LoadDocumentAsync();
    void setDocument(Ref<EntryDocument> value);
    void setEntryStatus(QString value);

    std::shared_ptr<ApiClient> api_;
    QString groupId_;
    Ref<GroupEntry> entry_;
    bool isExpanded_ = false;
    Ref<EntryDocument> document_;
    QString entryStatus_;
    // One document request at a time: a late failure would show beside a loaded document.
    bool loading_ = false;
};

} // namespace Brenvik
