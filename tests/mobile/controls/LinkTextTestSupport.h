/*
 * Loads the QML fixture into a window and lets tests set its text and read back what is drawn.
 * LinkTextHost reaches the block through named properties and methods, and turns character
 * positions first into block points and then into view pixels for mouse events. LinkCommandOwner
 * supplies the command that a test installs on the block, and keeps the queries it receives.
 */
#pragma once

#include "controls/linktext/LinkTextController.h"
#include "viewmodels/Command.h"
#include "viewmodels/QmlModule.h"

#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

// A window holding one LinkTextBlock 300 wide, and what its document shows.
class LinkTextHost {
public:
    LinkTextHost() {
        // The engine is prepared before setSource, because loading the file already resolves its
        // imports. A failure here ends the program through qFatal, as a constructor has no result
        // to check.
        Brenvik::PrepareQmlEngine(*view_.engine());
        view_.setSource(
            QUrl::fromLocalFile(QStringLiteral(BRENVIK_FIXTURE_DIR "/LinkTextHost.qml")));
        if (view_.status() != QQuickView::Ready)
            qFatal("%s", qPrintable(view_.errors().value(0).toString()));
        block_ = view_.rootObject()->findChild<QQuickItem*>(QStringLiteral("block"));
        view_.show();
        if (!QTest::qWaitForWindowExposed(&view_))
            qFatal("window not exposed");
    }

    QQuickView& View() { return view_; }
    QQuickItem* Block() const { return block_; }
    Brenvik::LinkTextController* Controller() const {
        return block_->property("controller").value<Brenvik::LinkTextController*>();
    }
    QTextDocument* Document() const {
        return block_->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    }

    void Show(const QString& text, bool isLocationField = false) {
        // The flag goes first, so it already fits when the new text arrives.
        block_->setProperty("isLocationField", isLocationField);
        block_->setProperty("linkText", text);
    }

    // The shown text with every underlined run in brackets and runs split by '|'.
    QString Runs() const {
        const QString text = Document()->toPlainText();
        QList<bool> underlined(text.size(), false);
        for (QTextBlock block = Document()->begin(); block.isValid(); block = block.next())
            for (const QTextLayout::FormatRange& range : block.layout()->formats())
                if (range.format.fontUnderline())
                    for (int i = 0; i < range.length; ++i)
                        underlined[block.position() + range.start + i] = true;
        QString runs;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i > 0 && underlined[i] != underlined[i - 1])
                runs += underlined[i - 1] ? QStringLiteral("]|") : QStringLiteral("|");
            if (underlined[i] && (i == 0 || !underlined[i - 1]))
                runs += u'[';
            runs += text[i];
        }
        if (!text.isEmpty() && underlined.last())
            runs += u']';
        return runs;
    }

    // The colour of every underlined range; invalid when there is none or they differ.
    QColor LinkColour() const {
        // The first range sets the colour and a differing one ends the search, so a match with a
        // theme colour also proves that the ranges agree.
        QColor colour;
        for (QTextBlock block = Document()->begin(); block.isValid(); block = block.next())
            for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                const QColor c = range.format.foreground().color();
                if (colour.isValid() && c != colour)
                    return {};
                colour = c;
            }
        return colour;
    }

    // The caret rectangle before a character, in the block's coordinates.
    QRectF CaretBefore(int position) const {
        QRectF rectangle;
        // Called by name, as the text item's class is not in Qt's public C++ API. The rectangle
        // stays empty if the call fails.
        QMetaObject::invokeMethod(block_, "positionToRectangle", Q_RETURN_ARG(QRectF, rectangle),
                                  Q_ARG(int, position));
        return rectangle;
    }
    // Halfway between the carets on both sides: with carets at x 40 and 54 the result is 47. Both
    // carets must be on the same line.
    QPointF CentreOf(int position) const {
        const QRectF before = CaretBefore(position);
        const QRectF after = CaretBefore(position + 1);
        return {(before.x() + after.x()) / 2, before.center().y()};
    }
    // Mouse events take whole pixels, so the result may be up to half a pixel off.
    QPoint InView(QPointF point) const { return block_->mapToScene(point).toPoint(); }

private:
    QQuickView view_;
    QQuickItem* block_ = nullptr;
};

// Owns a link command that records its queries and can be refused.
class LinkCommandOwner : public QObject {
    Q_OBJECT
public:
    QStringList Received;
    bool Enabled = true;

    void Open(QString query) { Received.append(query); }
    bool CanOpen() const { return Enabled; }
    Brenvik::Command* OpenCommand() {
        return Brenvik::Command::Lazy(command_, this, &LinkCommandOwner::Open,
                                      &LinkCommandOwner::CanOpen);
    }

private:
    Brenvik::Command* command_ = nullptr;
};
