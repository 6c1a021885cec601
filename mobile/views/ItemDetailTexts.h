/*
 * Supplies the item screen's captions to QML as constant properties of a singleton. The getters
 * copy views held here into QStrings, except for the website caption, which is read from the item
 * view model. The view names differ from the getter names because a class cannot hold a data
 * member and a function under one name.
 */
#pragma once

#include "viewmodels/ItemDetailViewModel.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The fixed texts of the item screen. The website button's label is the website's detail label.
class ItemDetailTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString DownvotedBadge READ DownvotedBadge CONSTANT FINAL)
    Q_PROPERTY(QString UpvotedLabel READ UpvotedLabel CONSTANT FINAL)
    Q_PROPERTY(QString WebsiteLabel READ WebsiteLabel CONSTANT FINAL)
    Q_PROPERTY(QString LinkLabel READ LinkLabel CONSTANT FINAL)
    Q_PROPERTY(QString ReloadLabel READ ReloadLabel CONSTANT FINAL)
    Q_PROPERTY(QString NoteHeading READ NoteHeading CONSTANT FINAL)
    Q_PROPERTY(QString NoteWatermark READ NoteWatermark CONSTANT FINAL)
    Q_PROPERTY(QString SaveNoteLabel READ SaveNoteLabel CONSTANT FINAL)
    Q_PROPERTY(QString DetailsHeading READ DetailsHeading CONSTANT FINAL)
    Q_PROPERTY(QString SummaryHeading READ SummaryHeading CONSTANT FINAL)
    Q_PROPERTY(QString MarkedBadge READ MarkedBadge CONSTANT FINAL)

public:
    static constexpr QStringView Downvoted = u"내가 비추천한 항목";
    static constexpr QStringView Upvoted = u"내 추천";
    static constexpr QStringView Link = u"링크 열어보기";
    static constexpr QStringView Reload = u"새로 고침";
    static constexpr QStringView Note = u"내 메모";
    static constexpr QStringView NoteHint = u"이 항목에 대해 기억해 둘 내용을 적어 주세요.";
    static constexpr QStringView SaveNote = u"메모 저장";
    // Written as one word of four units, whereas the entity screen's tab has a space in it; the
    // size check below would reject the spaced form.
    static constexpr QStringView Details = u"상세정보";
    static constexpr QStringView Summary = u"요약정보";
    static constexpr QStringView Marked = u"확인";
    // Counts UTF-16 units, with spaces and the full stop included: 내가 비추천한 항목 is 2 + 1 + 4 + 1 + 2
    // = 10.
    static_assert(Downvoted.size() == 10 && Upvoted.size() == 4 && Link.size() == 7 &&
                  Reload.size() == 5 && Note.size() == 4 && NoteHint.size() == 26 &&
                  SaveNote.size() == 5 && Details.size() == 4 && Summary.size() == 4 &&
                  Marked.size() == 2);

    using QObject::QObject;

    QString DownvotedBadge() const { return Downvoted.toString(); }
    QString UpvotedLabel() const { return Upvoted.toString(); }
    // Does not follow ScreenTexts::Website, so rewording the button of the entity and group
    // screens leaves this one as it is.
    QString WebsiteLabel() const { return ItemDetailViewModel::WebsiteLabel.toString(); }
    QString LinkLabel() const { return Link.toString(); }
    QString ReloadLabel() const { return Reload.toString(); }
    QString NoteHeading() const { return Note.toString(); }
    QString NoteWatermark() const { return NoteHint.toString(); }
    QString SaveNoteLabel() const { return SaveNote.toString(); }
    QString DetailsHeading() const { return Details.toString(); }
    QString SummaryHeading() const { return Summary.toString(); }
    QString MarkedBadge() const { return Marked.toString(); }
};

} // namespace Brenvik
