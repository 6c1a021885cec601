#pragma once

#include "controls/linktext/LinkHighlighter.h"
#include "text/DetectedLink.h"
#include "viewmodels/Command.h"

#include <QCursor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQmlIntegration>
#include <optional>

namespace Brenvik {

// Drives a read-only plain-text edit (LinkTextBlock.qml) whose address and place mentions are
// links: scans the text once per change, underlines the links in the accent colour of the theme
// in force, and answers pointer moves and releases from the edit's own text layout. The shown
// text is exactly `text`, so layout positions are text positions (a CR LF pair, one position in
// the layout, is accounted for).
class LinkTextController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* edit READ Edit WRITE SetEdit NOTIFY editChanged FINAL)
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY textChanged FINAL)
    Q_PROPERTY(bool isLocationField READ IsLocationField WRITE SetIsLocationField NOTIFY
                   isLocationFieldChanged FINAL)
    Q_PROPERTY(Brenvik::Command* linkCommand READ LinkCommand WRITE SetLinkCommand NOTIFY
                   linkCommandChanged FINAL)
    Q_PROPERTY(QString toolTipText READ ToolTipText NOTIFY toolTipTextChanged FINAL)
    // Where the pointer was, in the edit, when it came onto the link the tooltip names.
    Q_PROPERTY(qreal toolTipX READ ToolTipX NOTIFY toolTipPositionChanged FINAL)
    Q_PROPERTY(qreal toolTipY READ ToolTipY NOTIFY toolTipPositionChanged FINAL)
    // Pixels from one line to the next; 0 keeps the font's own spacing.
    Q_PROPERTY(int lineHeight READ LineHeight WRITE SetLineHeight NOTIFY lineHeightChanged FINAL)

public:
    // What the tooltip of a link says before its query.
    static constexpr QStringView ToolTipPrefix = u"지도에서 검색: ";
    static_assert(ToolTipPrefix.size() == 9);

    explicit LinkTextController(QObject* parent = nullptr);

    QQuickItem* Edit() const { return edit_; }
    void SetEdit(QQuickItem* edit);
    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    bool IsLocationField() const { return isLocationField_; }
    void SetIsLocationField(bool isLocationField);
    Command* LinkCommand() const { return linkCommand_; }
    void SetLinkCommand(Command* command);
    const QString& ToolTipText() const { return toolTipText_; }
    qreal ToolTipX() const { return toolTipPosition_.x(); }
    qreal ToolTipY() const { return toolTipPosition_.y(); }
    int LineHeight() const { return lineHeight_; }
    void SetLineHeight(int lineHeight);

    // The links of the last scan, ordered by Start.
    const List<DetectedLink>& Links() const { return links_; }
    const std::optional<DetectedLink>& HoveredLink() const { return hovered_; }
    // The link under a point of the edit, or none.
    [[nodiscard]] std::optional<DetectedLink> LinkAt(QPointF point) const;

    // What the edit's pointer events do; the edit's event filter calls them, and none consumes
    // its event.
    void PointerMoved(QPointF point);
    void PointerExited();
    // A primary-button release (a touch arrives as one) at `point`.
    void PrimaryReleased(QPointF point);

signals:
    void editChanged();
    void textChanged();
    void isLocationFieldChanged();
    void linkCommandChanged();
    void toolTipTextChanged();
    void toolTipPositionChanged();
    void lineHeightChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using LayoutRange = LinkHighlighter::Range;

    void Rebuild();
    void ShowText();
    void ApplyLineHeight();
    void SetHovered(std::optional<DetectedLink> link, QPointF point = {});
    [[nodiscard]] QTextDocument* Document() const;
    [[nodiscard]] bool AnyRectangleHolds(const LayoutRange& range, QPointF point) const;

    QPointer<QQuickItem> edit_;
    // A child of the edit's document, which may go first.
    QPointer<LinkHighlighter> highlighter_;
    QString text_;
    bool isLocationField_ = false;
    QPointer<Command> linkCommand_;
    List<DetectedLink> links_;
    QList<LayoutRange> layoutRanges_;
    std::optional<DetectedLink> hovered_;
    QCursor restingCursor_;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    QString toolTipText_;
    QPointF toolTipPosition_;
    int lineHeight_ = 0;
    bool applyingLineHeight_ = false;
};

} // namespace Brenvik
