/*
 * Shows documents in a real window and checks the controls that the panel builds from them: text
 * sizes, column widths, grid lines and links. Show() sets the width and the document, waits for
 * the panel's rebuild signal and draws a few frames; after that the finders walk the item tree,
 * and the tests measure items, read pixels from a grabbed picture or click. Every test and data
 * row gets a new view in init(), and the panel belongs to that view's root object.
 */
#include "controls/document/DocumentGrid.h"
#include "controls/document/DocumentPanelBuilder.h"
#include "mobile/controls/DocumentBuilders.h"
#include "mobile/controls/LinkTextTestSupport.h"
#include "style/Theme.h"
#include "text/AddressLinkifier.h"

#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::Testing;

// Lets a list of column plans be a test data column, for addColumn() and QFETCH.
Q_DECLARE_METATYPE(QList<Brenvik::DocumentColumnPlan>)

namespace {

// Text that the linkifier recognises as an address, so a paragraph holding it gets a link to
// click.
const QString Address = u"서울특별시 중구 세종대로 110"_s;

// The grey of a table line over white, and over a header cell.
constexpr int LineOnWhite = 204;
// The same line is darker here because what lies under it is the grey of the header, not white.
constexpr int LineOnHeader = 196;
constexpr int HeaderOnWhite = 242;

// Allows for rounding when colours are blended. The tolerance keeps the two line greys apart: 201
// to 207 passes as a line on white, 193 to 199 as a line on a header.
bool Near(int grey, int expected) {
    return std::abs(grey - expected) <= 3;
}

} // namespace

// The document panel in a real window: the controls it makes from a document, table widths,
// grid lines and links.
class RichDocumentPanelTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QQuickView> view_;
    // Owned by the view's object tree, so it is valid only between init() and cleanup().
    DocumentPanelBuilder* panel_ = nullptr;

    void Show(const Ref<EntryDocument>& document, double panelWidth = 300) {
        // Listens before the changes are made, so the rebuild can't be missed. The document must
        // differ from the one shown, as an equal one makes no rebuild and the wait would run out.
        QSignalSpy rebuilt(panel_, &DocumentPanelBuilder::blocksChanged);
        panel_->setWidth(panelWidth);
        panel_->setProperty("document", QVariant::fromValue(document));
        QVERIFY(rebuilt.wait(2000));
        // Frames enough for nested grids to settle.
        for (int frame = 0; frame < 3; ++frame) {
            // Grabbing the window draws a frame, which lays out the items; processing events then
            // delivers what that layout has queued for the next one.
            view_->grabWindow();
            QCoreApplication::processEvents();
        }
    }
    // Every item under the panel, depth first.
    QList<QQuickItem*> Items() const {
        QList<QQuickItem*> items;
        QList<QQuickItem*> pending{panel_};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            items.append(item);
            // Putting the children in front of what is left gives depth-first order. For a panel
            // with children A and B, where A holds C, the result is panel, A, C, B.
            pending = item->childItems() + pending;
        }
        return items;
    }
    // Finds the texts that can hold links by their controller. An item without that property gives
    // null and is skipped.
    QList<QQuickItem*> Texts() const {
        QList<QQuickItem*> texts;
        for (QQuickItem* item : Items())
            if (item->property("controller").value<LinkTextController*>())
                texts.append(item);
        return texts;
    }
    // Gives the first match in tree order, or null. A part that occurs in several texts finds the
    // earliest one.
    QQuickItem* TextHolding(const QString& part) const {
        for (QQuickItem* text : Texts())
            if (text->property("linkText").toString().contains(part))
                return text;
        return nullptr;
    }
    QQuickItem* Named(const char* name) const {
        for (QQuickItem* item : Items())
            if (item->objectName() == QLatin1StringView(name))
                return item;
        return nullptr;
    }
    // Climbs from the text to the nearest enclosing cell, so text in a nested table gives the
    // inner cell, not the outer one. Null when the text isn't found or isn't in a table.
    DocumentGridCell* CellHolding(const QString& part) const {
        QQuickItem* item = TextHolding(part);
        while (item && !qobject_cast<DocumentGridCell*>(item))
            item = item->parentItem();
        return qobject_cast<DocumentGridCell*>(item);
    }
    // The point is in the item's own coordinates and may lie outside it: x = -1 reads the pixel
    // just left of the item.
    int GreyAt(const QImage& image, QQuickItem* item, QPointF at) const {
        return qGray(image.pixel(item->mapToScene(at).toPoint()));
    }
    void ClickFirstLink(QQuickItem* text) {
        auto* controller = text->property("controller").value<LinkTextController*>();
        QVERIFY(!controller->Links()->isEmpty());
        QRectF before;
        // Asks the text item where the position after the link's first character is, and clicks
        // there. The position at the start itself would be right on the link's edge.
        QMetaObject::invokeMethod(text, "positionToRectangle", Q_RETURN_ARG(QRectF, before),
                                  Q_ARG(int, controller->Links()->first()->Start + 1));
        QTest::mouseClick(view_.get(), Qt::LeftButton, {},
                          text->mapToScene(before.center()).toPoint());
    }

private slots:
    void init() {
        // Set before the view is created, so warnings from loading the QML fail the test as well.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        view_ = std::make_unique<QQuickView>();
        PrepareQmlEngine(*view_->engine());
        view_->setSource(
            QUrl::fromLocalFile(QStringLiteral(BRENVIK_FIXTURE_DIR "/DocumentPanelHost.qml")));
        QCOMPARE(view_->status(), QQuickView::Ready);
        panel_ = view_->rootObject()->findChild<DocumentPanelBuilder*>(u"panel"_s);
        QVERIFY(panel_);
        view_->show();
        // Pictures and clicks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }
    void cleanup() { view_.reset(); }

    void noDocumentShowsNothing() {
        // Gives a rebuild that might be queued the time to run before the test claims that there
        // is nothing.
        QTest::qWait(50);
        QVERIFY(panel_->BlockNodes().isEmpty());
        QCOMPARE(panel_->height(), 0.0);
        QVERIFY(Texts().isEmpty());
    }

    void textsTakeTheirSizesAndMargins() {
        Show(DocumentOf({Paragraph(u"첫 줄"_s), Paragraph(u"둘째 줄"_s), Heading(u"제목"_s, 1),
                         OfKind(DocumentBlockKind::Separator), Paragraph(u"굵게"_s, true)}));
        QQuickItem* body = TextHolding(u"첫 줄"_s);
        QQuickItem* heading = TextHolding(u"제목"_s);
        QQuickItem* strong = TextHolding(u"굵게"_s);
        QVERIFY(body && heading && strong);
        // Neighbouring paragraphs of the same style share one text item, joined by a line break,
        // while the heading and the strong paragraph get items of their own.
        QCOMPARE(body->property("linkText").toString(), u"첫 줄\n둘째 줄"_s);
        // Two lines of 20 pixels at 13; one of 24 at 16 below a 6-pixel margin.
        QCOMPARE(body->implicitHeight(), 40.0);
        QCOMPARE(body->property("font").value<QFont>().pixelSize(), 13);
        QCOMPARE(heading->implicitHeight(), 6.0 + 24.0);
        QCOMPARE(heading->property("font").value<QFont>().pixelSize(), 16);
        QCOMPARE(heading->property("font").value<QFont>().weight(), QFont::Bold);
        QCOMPARE(strong->property("font").value<QFont>().weight(), QFont::DemiBold);
        // The separator is plain text in the secondary colour, 12 pixels, between them.
        QQuickItem* separator = nullptr;
        for (QQuickItem* item : Items())
            if (item->property("text").toString() == DocumentRenderPlan::SeparatorLine)
                separator = item;
        QVERIFY(separator);
        QCOMPARE(separator->property("color").value<QColor>(),
                 Theme::Current().SecondaryTextBrush());
        QCOMPARE(separator->property("font").value<QFont>().pixelSize(), 12);
        const qreal separatorY = separator->mapToItem(panel_, QPointF()).y();
        QVERIFY(heading->mapToItem(panel_, QPointF()).y() < separatorY);
        QVERIFY(separatorY < strong->mapToItem(panel_, QPointF()).y());
        QCOMPARE(panel_->height(), strong->mapToItem(panel_, QPointF()).y() + 20);
    }

    void columnWidths_data() {
        QTest::addColumn<QList<DocumentColumnPlan>>("columns");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<double>>("expected");
        // The first number of a column is its weight, the second its minimum width.
        const QList<DocumentColumnPlan> two{{2, 31}, {4, 44}};
        // Weights 2 and 4 share 300 as 2/6 and 4/6. At 90 the shares would be 30 and 60; since 30
        // is below 31, the first column is held at 31 and the second gets the remaining 59. At 50
        // both fall below their minimums, and the columns keep 31 + 44 = 75, wider than the space.
        QTest::newRow("shares by weight") << two << 300.0 << QList<double>{100, 200};
        QTest::newRow("a share below its minimum") << two << 90.0 << QList<double>{31, 59};
        QTest::newRow("narrower than the minimums") << two << 50.0 << QList<double>{31, 44};
        // Shares of 160 by weights 2, 2 and 12 would be 20, 20 and 120. The first two are held at
        // 31, which leaves 160 - 62 = 98 for the third, still above its minimum of 96.
        QTest::newRow("fixing one pushes another to its minimum")
            << QList<DocumentColumnPlan>{{2, 31}, {2, 31}, {12, 96}} << 160.0
            << QList<double>{31, 31, 98};
    }
    void columnWidths() {
        QFETCH(QList<DocumentColumnPlan>, columns);
        QFETCH(double, width);
        QFETCH(QList<double>, expected);
        QCOMPARE(DocumentGrid::ColumnWidths(columns, width), expected);
    }

    void topLevelTableWidth_data() {
        QTest::addColumn<double>("panelWidth");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("panel wider than the table") << 300.0 << false;
        QTest::newRow("panel narrower than the table") << 150.0 << true;
    }
    void topLevelTableWidth() {
        QFETCH(double, panelWidth);
        QFETCH(bool, scrolls);
        // Columns of 10 and 12 characters: minimums 83 and 96, natural 179.
        Show(DocumentOf(
                 {Table({{Cell(u"가나다라마바사아자차"_s), Cell(u"가나다라마바사아자차카타"_s)}}),
                  Paragraph(u"표 아래"_s)}),
             panelWidth);
        QQuickItem* table = Named("scrollingTable");
        QVERIFY(table);
        const double natural = 83 + 96;
        // The table is one pixel wider than its columns, 180 here, and stretches to fill a wider
        // panel. At 300 it is 300 wide and doesn't scroll; at 150 it stays at 180.
        QCOMPARE(table->width(), std::max(natural + 1, panelWidth));
        // Two levels up: the direct parent is the item that holds the scroller's content.
        auto* scroller = qobject_cast<QQuickItem*>(table->parentItem()->parentItem());
        QCOMPARE(scroller->width(), panelWidth);
        QCOMPARE(scroller->property("interactive").toBool(), scrolls);
        QCOMPARE(scroller->property("contentWidth").toDouble() > panelWidth, scrolls);
        // The text below stays within the panel.
        QCOMPARE(TextHolding(u"표 아래"_s)->width(), panelWidth);
        if (!scrolls)
            return;
        // A sideways wheel turn, as a touchpad or a tilting wheel sends it.
        const QPointF at = scroller->mapToScene({scroller->width() / 2, 10});
        // The turn is purely horizontal, and its point lies over the table, near the top of the
        // scroller and halfway across.
        QWheelEvent wheel(at, view_->mapToGlobal(at), {}, {-120, 0}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view_.get(), &wheel);
        // The scrolling may take some frames, so the test waits for it. It can't go past the
        // hidden part, which is 180 - 150 = 30 pixels.
        QTRY_VERIFY(scroller->property("contentX").toDouble() > 0);
        QVERIFY(scroller->property("contentX").toDouble() <= natural + 1 - panelWidth);
    }

    void spansKeepTheLinesJoined() {
        // A | A | B      A: a header spanning two columns
        // C | D | E      C: spanning two rows
        // C | F | G
        Show(DocumentOf({Table({{Cell(u"A"_s, 2, 1, true), Cell(u"B"_s)},
                                {Cell(u"C"_s, 1, 2), Cell(u"D"_s), Cell(u"E"_s)},
                                {Cell(u"F"_s), Cell(u"G"_s)}})}));
        DocumentGridCell* a = CellHolding(u"A"_s);
        DocumentGridCell* c = CellHolding(u"C"_s);
        DocumentGridCell* d = CellHolding(u"D"_s);
        DocumentGridCell* f = CellHolding(u"F"_s);
        DocumentGridCell* g = CellHolding(u"G"_s);
        QVERIFY(a && c && d && f && g);
        // Cells fill their areas: the spanning ones cover exactly their rows and columns.
        QCOMPARE(c->height(), d->height() + f->height());
        QCOMPARE(a->width(), c->width() + d->width());
        QCOMPARE(g->x() + g->width(), static_cast<QQuickItem*>(g->parentItem())->width());
        const QImage image = view_->grabWindow();
        // A cell's right and bottom lines are the last pixel column and row within its own size,
        // hence the minus one.
        const double right = c->width() - 1;
        const double bottom = d->height() - 1;
        // The line right of column 0: none inside A, unbroken beside C.
        QVERIFY(Near(GreyAt(image, a, {right, a->height() / 2}), HeaderOnWhite));
        for (double y = 0; y < c->height(); y += 1)
            QVERIFY2(Near(GreyAt(image, c, {right, y}), LineOnWhite),
                     qPrintable(QString::number(y)));
        // The line under row 1: none inside C, unbroken under D and E.
        QVERIFY(Near(GreyAt(image, c, {right - 3, bottom}), 255));
        // D and E hold one letter each and so have equally wide columns; twice D's width runs
        // across both.
        for (double x = 0; x < d->width() * 2; x += 1)
            QVERIFY(Near(GreyAt(image, d, {x, bottom}), LineOnWhite));
        // A's bottom line runs over both columns; the table's left line down all rows.
        for (double x = 0; x < a->width() - 1; x += 1)
            QVERIFY(Near(GreyAt(image, a, {x, a->height() - 1}), LineOnHeader));
        // The table's left line lies one pixel outside the first column's cells, so it is read at
        // x = -1 from A.
        for (double y = 0; y < a->height() + c->height(); y += 1)
            QVERIFY(Near(GreyAt(image, a, {-1, y}), LineOnWhite));
    }

    void nestedTableStretchesAndItsLinkReachesTheCommand() {
        LinkCommandOwner owner;
        // Set before the document, so the one rebuild that Show() waits for already includes the
        // command.
        panel_->SetLinkCommand(owner.OpenCommand());
        const Ref<DocumentBlock> inner =
            Table({{Cell(u"내부"_s)}, {CellOfBlocks({Paragraph(Address)})}});
        Show(DocumentOf(
            {Table({{Cell(u"바깥"_s), CellOfBlocks({Paragraph(u"안쪽 표"_s), inner})}})}));
        QQuickItem* text = TextHolding(Address);
        QVERIFY(text);
        DocumentGridCell* innerCell = CellHolding(u"내부"_s);
        DocumentGridCell* outerCell = CellHolding(u"안쪽 표"_s);
        // The nested table spans its cell's content width (less the cell's padding and line).
        QCOMPARE(innerCell->parentItem()->width() + 1, outerCell->width() - 13);
        ClickFirstLink(text);
        // Exactly one entry is expected: the click goes through both tables to the command once,
        // with the query that the linkifier gives for this address.
        QCOMPARE(owner.Received,
                 QStringList{AddressLinkifier::FindAddressLinks(Address)->first()->Query});
    }

    void severalChangesRebuildOnce() {
        Show(DocumentOf({Paragraph(Address)}));
        LinkCommandOwner owner;
        // Made after the first document is shown, so that rebuild isn't counted.
        QSignalSpy rebuilds(panel_, &DocumentPanelBuilder::blocksChanged);
        const Ref<EntryDocument> next = DocumentOf({Paragraph(u"다음: "_s + Address)});
        panel_->setProperty("document", QVariant::fromValue(next));
        panel_->setProperty("baseFontSize", 15.0);
        panel_->SetLinkCommand(owner.OpenCommand());
        // Nothing is rebuilt while the properties are being set. The rebuild runs later from the
        // event loop, which lets three changes share one.
        QCOMPARE(rebuilds.count(), 0);
        QTRY_COMPARE(rebuilds.count(), 1);
        // An equal document and unchanged values make no rebuild.
        panel_->setProperty("document",
                            QVariant::fromValue(Ref<EntryDocument>(EntryDocument(*next))));
        panel_->setProperty("baseFontSize", 15.0);
        // Long enough for a queued rebuild to run, had one been started.
        QTest::qWait(50);
        QCOMPARE(rebuilds.count(), 1);
        QQuickItem* text = TextHolding(u"다음: "_s);
        QVERIFY(text);
        // The size and the command were both set before the single rebuild, so that rebuild must
        // have used them: the font is 15 pixels, a line is 22 high, and the click reaches the new
        // owner.
        QCOMPARE(text->property("font").value<QFont>().pixelSize(), 15);
        QCOMPARE(text->implicitHeight(), 22.0);
        ClickFirstLink(text);
        QCOMPARE(owner.Received.size(), 1);
    }
};

QTEST_MAIN(RichDocumentPanelTest)
#include "RichDocumentPanelTest.moc"
