/*
 * Declares the view model behind a group page, as QML and C++ see it. Its properties are of two
 * sorts: those computed from group_ on each read, which change only when the group is replaced,
 * and those stored in members and announced by their setters. Commands wrap the asynchronous
 * operations, which can also be awaited directly. The entry list is one model object for the
 * page's whole life, filled by the load and never exchanged.
 */
#pragma once

#include "records/GroupDetail.h"
#include "records/GroupInfo.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/RecordValues.h"
#include "viewmodels/UriOpener.h"
#include "viewmodels/ViewModelBase.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>
#include <memory>

namespace Brenvik {

// These types appear here only behind pointers, so declarations are enough and the header does not
// pull in theirs.
class ApiClient;
class Command;
class GroupEntryViewModel;

// The page of one group: badges, info and details lines, description, entries with their
// documents, highlights and the follow toggle. It loads the group's detail once, on creation;
// the reply's group replaces the picked one and everything shown from it is announced.
class GroupDetailViewModel final : public Brenvik::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the browse page.")
    Q_PROPERTY(Brenvik::GroupInfoValue Group READ GroupValue NOTIFY GroupChanged FINAL)
    Q_PROPERTY(Brenvik::RowListModel* Entries READ EntryModel CONSTANT FINAL)
    Q_PROPERTY(QColor BadgeBrush READ BadgeBrush NOTIFY BadgeBrushChanged FINAL)
    Q_PROPERTY(QString ProgressText READ ProgressText NOTIFY ProgressTextChanged FINAL)
    Q_PROPERTY(bool HasProgress READ HasProgress NOTIFY HasProgressChanged FINAL)
    Q_PROPERTY(QColor LevelBrush READ LevelBrush NOTIFY LevelBrushChanged FINAL)
    Q_PROPERTY(QString InfoLine READ InfoLine NOTIFY InfoLineChanged FINAL)
    Q_PROPERTY(QString Details READ Details NOTIFY DetailsChanged FINAL)
    Q_PROPERTY(
        QString Description READ Description WRITE setDescription NOTIFY DescriptionChanged FINAL)
    Q_PROPERTY(
        QString StatusText READ StatusText WRITE setStatusText NOTIFY StatusTextChanged FINAL)
    Q_PROPERTY(
        QString Highlights READ Highlights WRITE setHighlights NOTIFY HighlightsChanged FINAL)
    Q_PROPERTY(bool IsBusy READ IsBusy WRITE setIsBusy NOTIFY IsBusyChanged FINAL)
    Q_PROPERTY(bool IsFollowed READ IsFollowed WRITE setIsFollowed NOTIFY IsFollowedChanged FINAL)
    Q_PROPERTY(bool HasEntries READ HasEntries WRITE setHasEntries NOTIFY HasEntriesChanged FINAL)
    Q_PROPERTY(Brenvik::Command* ToggleFollowCommand READ ToggleFollowCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenWebsiteCommand READ OpenWebsiteCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenUrlCommand READ OpenUrlCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenEntryLinkCommand READ OpenEntryLinkCommand CONSTANT FINAL)
public:
    // Shown when the reply's description is null.
    static constexpr QStringView NoDescriptionText =
        u"이 그룹의 소개는 아직 등록되지 않았습니다. 다시 확인해 주세요.";
    // The trailing space belongs to the prefix: the code joins the distance straight to it. The
    // same holds for the prefixes below.
    static constexpr QStringView DistancePrefix = u"내 위치에서 ";
    static constexpr QStringView PrimaryInfoPrefix = u"주 운영 정보: ";
    static constexpr QStringView SecondaryInfoPrefix = u"그밖의 운영 정보: ";
    static constexpr QStringView SizeInfoPrefix = u"규모정보: ";
    static constexpr QStringView TopicsPrefix = u"주제: ";
    static constexpr QStringView DetailsSeparator = u"\n";
    // Sizes count UTF-16 units with spaces and punctuation: the topics prefix is two syllables, a
    // colon and a space, hence 4. A text and its number must be changed together or the build
    // stops.
    static_assert(NoDescriptionText.size() == 36 && DistancePrefix.size() == 7 &&
                  PrimaryInfoPrefix.size() == 9 && SecondaryInfoPrefix.size() == 11 &&
                  SizeInfoPrefix.size() == 6 && TopicsPrefix.size() == 4 &&
                  DetailsSeparator.size() == 1);

    // The group must not be null: the constructor reads it at once, and the getters below
    // dereference it without a test.
    GroupDetailViewModel(std::shared_ptr<ApiClient> api, Ref<GroupInfo> group,
                         QObject* parent = nullptr);
    ~GroupDetailViewModel() override;

    // Taken from group_, so the title can change when the reply's group arrives; ReplaceGroup
    // announces it.
    QString Title() const override { return group_->GroupName; }

    const Ref<GroupInfo>& Group() const { return group_; }
    // QML receives the group in this value wrapper, while C++ code uses Group().
    GroupInfoValue GroupValue() const { return GroupInfoValue(group_); }
    // The reference stays valid for the page's life, because entries_ is set once in the
    // constructor. This is also why the Entries property can be CONSTANT.
    ListModel<GroupEntryViewModel*>& Entries() { return *entries_; }
    QColor BadgeBrush() const;
    QString ProgressText() const;
    // Follows the text, so a countdown of -1 or an open-ended kind without a countdown, which both
    // give an empty text, also gives false here.
    bool HasProgress() const { return !ProgressText().isEmpty(); }
    QColor LevelBrush() const;
    // This and Details pass the current group to the static functions, which depend on nothing but
    // their argument and can be used without a page.
    QString InfoLine() const { return InfoLineOf(*group_); }
    QString Details() const { return DetailsOf(*group_); }
    // The region (or the text for none) and the distance.
    [[nodiscard]] static QString InfoLineOf(const GroupInfo& group);
    // The primary and, when it differs, the secondary info, the size and the topics, one a line.
    [[nodiscard]] static QString DetailsOf(const GroupInfo& group);

    // From here on the getters return stored values, not ones derived from group_.
    QString Description() const { return description_; }
    QString StatusText() const { return statusText_; }
    QString Highlights() const { return highlights_; }
    bool IsBusy() const { return isBusy_; }
    bool IsFollowed() const { return isFollowed_; }
    bool HasEntries() const { return hasEntries_; }
    void setDescription(QString value);
    void setStatusText(QString value);
    void setHighlights(QString value);
    void setIsBusy(bool value);
    // Changes the shown flag only and sends nothing; ToggleFollowAsync is what tells the server.
    void setIsFollowed(bool value);
    void setHasEntries(bool value);

    // Installed by the screen; the open operations do nothing without it.
    UriOpener OpenUri;

    // Read commands through these getters and not through the pointers, which start out null.
    Command* ToggleFollowCommand();
    Command* OpenWebsiteCommand();
    Command* OpenUrlCommand();
    Command* OpenEntryLinkCommand();

    // Does not use setIsBusy, so a follow request leaves the page's busy state to the load.
    [[nodiscard]] QCoro::Task<> ToggleFollowAsync();
    [[nodiscard]] QCoro::Task<> OpenWebsiteAsync();
    // `text` is a place or address mention; it opens as a map search.
    [[nodiscard]] QCoro::Task<> OpenUrlAsync(QString text);
    // A null entry is ignored.
    [[nodiscard]] QCoro::Task<> OpenEntryLinkAsync(GroupEntryViewModel* entry);

signals:
    // The signals from here to DetailsChanged are raised together by ReplaceGroup; those after
    // them belong to the setters.
    void GroupChanged();
    void BadgeBrushChanged();
    void ProgressTextChanged();
    void HasProgressChanged();
    void LevelBrushChanged();
    void InfoLineChanged();
    void DetailsChanged();
    void DescriptionChanged();
    void StatusTextChanged();
    void HighlightsChanged();
    void IsBusyChanged();
    void IsFollowedChanged();
    void HasEntriesChanged();

private:
    // The same object as Entries(), under the base type that the QML property names.
    RowListModel* EntryModel() const { return entries_; }

    [[nodiscard]] QCoro::Task<> LoadAsync();
    // Replaces the group before it builds the rows, which copy the group's id.
    void ShowDetail(const GroupDetail& detail);
    // Expects a non-null group, as listeners may read through it as soon as the notices go out.
    void ReplaceGroup(Ref<GroupInfo> group);

    // Shared, so a running request can keep its own hold on the client.
    std::shared_ptr<ApiClient> api_;
    // After construction it is replaced only by a reply's non-null group.
    Ref<GroupInfo> group_;
    // Created with the page as its QObject parent, which deletes it.
    ListModel<GroupEntryViewModel*>* entries_;
    QString description_;
    QString statusText_;
    // Null while any entry has a document of its own.
    QString highlights_;
    bool isBusy_ = false;
    // Starts as the picked group's flag and then follows setIsFollowed, not the replaced group.
    bool isFollowed_ = false;
    bool hasEntries_ = false;

    Command* toggleFollowCommand_ = nullptr;
    Command* openWebsiteCommand_ = nullptr;
    Command* openUrlCommand_ = nullptr;
    Command* openEntryLinkCommand_ = nullptr;
};

} // namespace Brenvik
