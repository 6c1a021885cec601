/*
 * Keeps the Korean captions as compile-time string views and offers them to QML as properties of a
 * singleton. The getters build a QString from the matching view on each read, and since the
 * properties are CONSTANT, bindings need no change signal.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The captions of the list pages' shared controls (search row, status bar, location card,
// load-more button), alike on the feed, search and browse screens.
class ListPageTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString RefreshTip READ RefreshTip CONSTANT FINAL)
    Q_PROPERTY(QString LoadMoreLabel READ LoadMoreLabel CONSTANT FINAL)
    Q_PROPERTY(QString LocationPrompt READ LocationPrompt CONSTANT FINAL)
    Q_PROPERTY(QString ApplyLocationLabel READ ApplyLocationLabel CONSTANT FINAL)
    Q_PROPERTY(QString ClearLocationLabel READ ClearLocationLabel CONSTANT FINAL)
    Q_PROPERTY(QString ServerActionLabel READ ServerActionLabel CONSTANT FINAL)

public:
    static constexpr QStringView RefreshToolTip = u"새로고침";
    static constexpr QStringView LoadMore = u"더 보기";
    static constexpr QStringView LocationHint = u"기준 위치 (주소나 장소 이름 입력)";
    static constexpr QStringView ApplyLocation = u"위치 적용하기";
    static constexpr QStringView ClearLocation = u"기기 위치 사용";
    static constexpr QStringView ServerAction = u"서버 목록 새로고침";
    // Sizes count UTF-16 units, spaces and brackets included: `더 보기` is three syllables and one
    // space, so 4. A Hangul syllable stored as separate letters would count more and stop the
    // build. Whoever edits a caption has to adjust its number here.
    static_assert(RefreshToolTip.size() == 4 && LoadMore.size() == 4 && LocationHint.size() == 20 &&
                  ApplyLocation.size() == 7 && ClearLocation.size() == 8 &&
                  ServerAction.size() == 10);

    using QObject::QObject;

    QString RefreshTip() const { return RefreshToolTip.toString(); }
    QString LoadMoreLabel() const { return LoadMore.toString(); }
    QString LocationPrompt() const { return LocationHint.toString(); }
    QString ApplyLocationLabel() const { return ApplyLocation.toString(); }
    QString ClearLocationLabel() const { return ClearLocation.toString(); }
    QString ServerActionLabel() const { return ServerAction.toString(); }
};

} // namespace Brenvik
