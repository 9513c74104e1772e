// The title bar a window draws itself where the compositor draws none: the caption and a
// close box above the design, which keeps its own layout below it.
#include "toolkit/fixedwindow.h"
#include "toolkit/look.h"
#include "toolkit/titlebar.h"

#include <QtTest>

#include <QLineEdit>
#include <QPointer>

using mq::FixedWindow;
using mq::TitleBar;

namespace {

constexpr mq::WindowDesign Narrow{"Narrow", "ＭＱ (β1.0.0)", 1710, 1500, 0xFFFFFF, mq::Placement::Platform,
                                  mq::Lifetime::UntilClosed};

// A window with two controls where a design would put them.
class Sample : public FixedWindow
{
public:
    explicit Sample(const mq::WindowDesign &design = Narrow)
        : FixedWindow(design)
    {
        first = new QLineEdit(this);
        first->setGeometry(0, 0, width(), 25);
        last = new QLineEdit(this);
        last->setGeometry(0, mq::px(design.height) - 25, width(), 25);
    }
    QLineEdit *first;
    QLineEdit *last;
};

TitleBar *barOf(QWidget *w)
{
    return w->findChild<TitleBar *>(QStringLiteral("titleBar"), Qt::FindDirectChildrenOnly);
}

} // namespace

class TestTitleBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { FixedWindow::setOwnTitleBars(false); }
    void offByDefault();
    void designBelowTheBar();
    void shownAgainStaysInPlace();
    void closeBoxCloses();
    void pressOnCloseReleasedElsewhere();
    void caption_data();
    void caption();
    void followsTheCaption();
};

void TestTitleBar::offByDefault()
{
    Sample w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(barOf(&w), nullptr);
    QCOMPARE(w.height(), mq::px(Narrow.height));
    QCOMPARE(w.first->y(), 0);
}

void TestTitleBar::designBelowTheBar()
{
    FixedWindow::setOwnTitleBars(true);
    Sample w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TitleBar *bar = barOf(&w);
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), QRect(0, 0, w.width(), TitleBar::Height));
    QCOMPARE(w.height(), mq::px(Narrow.height) + TitleBar::Height);
    QCOMPARE(w.width(), mq::px(Narrow.width));
    // Every control of the design keeps its place relative to the others, below the bar
    // and whole inside the window.
    QCOMPARE(w.first->y(), TitleBar::Height);
    QCOMPARE(w.last->geometry().bottom(), w.height() - 1);
    for (QWidget *child : w.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != bar) {
            QVERIFY(!child->geometry().intersects(bar->geometry()));
            QVERIFY(w.rect().contains(child->geometry()));
        }
}

void TestTitleBar::shownAgainStaysInPlace()
{
    FixedWindow::setOwnTitleBars(true);
    Sample w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.hide();
    w.show();
    QCOMPARE(w.first->y(), TitleBar::Height);
}

void TestTitleBar::closeBoxCloses()
{
    FixedWindow::setOwnTitleBars(true);
    QPointer<Sample> w = new Sample;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    TitleBar *bar = barOf(w);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->closeBox().center());
    // Closed as by the window's own close box: a window that is destroyed on close is gone.
    QTRY_VERIFY(w.isNull());
}

void TestTitleBar::pressOnCloseReleasedElsewhere()
{
    FixedWindow::setOwnTitleBars(true);
    Sample w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    TitleBar *bar = barOf(&w);
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->closeBox().center());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(w.isVisible());
}

void TestTitleBar::caption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("whole");
    QTest::newRow("the palette's") << QStringLiteral("ＭＱ (β1.0.0)") << true;
    QTest::newRow("the editor's") << QStringLiteral("内容変更") << true;
    QTest::newRow("longer than the bar") << QStringLiteral("ＭＱ ＭＱ ＭＱ ＭＱ ＭＱ ＭＱ ＭＱ ＭＱ ＭＱ") << false;
}

void TestTitleBar::caption()
{
    QFETCH(QString, caption);
    QFETCH(bool, whole);
    FixedWindow::setOwnTitleBars(true);
    Sample w;
    w.setWindowTitle(caption);
    w.show();
    TitleBar *bar = barOf(&w);
    const QString shown = bar->shownCaption();
    const QFontMetrics metrics(bar->captionFont());
    // Never drawn wider than the room left of the close box, never below a readable size.
    QVERIFY(metrics.horizontalAdvance(shown) <= bar->closeBox().left());
    QVERIFY(bar->captionFont().pointSizeF() >= 7.5);
    if (whole) {
        QCOMPARE(shown, caption);
    } else {
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(shown.size() >= 4); // more than one glyph of it
        QVERIFY(caption.startsWith(shown.chopped(1)));
    }
}

void TestTitleBar::followsTheCaption()
{
    FixedWindow::setOwnTitleBars(true);
    Sample w;
    w.show();
    w.setWindowTitle(QStringLiteral("ＭＱ (β2.0.0)"));
    QCOMPARE(barOf(&w)->shownCaption(), QStringLiteral("ＭＱ (β2.0.0)"));
}

QTEST_MAIN(TestTitleBar)
#include "test_titlebar.moc"
