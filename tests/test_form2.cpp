#include "profile/derivation.h"
#include "profile/filestamp.h"
#include "profile/profile.h"
#include "profile/profilefile.h"
#include "toolkit/longlineedit.h"
#include "toolkit/longtextedit.h"
#include "windows/form1.h"
#include "windows/form2.h"

#include "fakedesktop.h"
#include "ink.h"
#include "sampleprofile.h"
#include "slotcontrols.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOptionFrame>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>

Q_DECLARE_METATYPE(mq::Record)

using namespace mq;

namespace {

// The longest word a site entry wraps at its boundaries (windows/toolkit/wordwrap.h).
constexpr qsizetype LongWordForTest = 256;

QWidget *named(const QWidget &w, const QString &name)
{
    return w.findChild<QWidget *>(name);
}

QLineEdit *caption(const QWidget &e, int index)
{
    return e.findChild<QLineEdit *>(QStringLiteral("項目(%1)").arg(index));
}

QPushButton *button(const QWidget &e, const QString &name)
{
    return e.findChild<QPushButton *>(name);
}

QPushButton *clearButton(const QWidget &e, int group)
{
    return button(e, QStringLiteral("Command1(%1)").arg(group));
}

// What the user has in an entry: the whole value, of which a long one's entry lays out a
// stretch.
QString shown(const QWidget &e, int slot)
{
    QWidget *w = entry(e, slot);
    if (auto *line = qobject_cast<LongLineEdit *>(w))
        return line->value();
    return qobject_cast<LongTextEdit *>(w)->value();
}

void type(const QWidget &e, int slot, const QString &text)
{
    QWidget *w = entry(e, slot);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->setText(text);
    else
        qobject_cast<QPlainTextEdit *>(w)->setPlainText(text);
}

// A desktop whose editors are wired as the program wires them: their update goes to a
// profile kept in its NAME.txt, and what the profile tells the palette is recorded.
struct Desk : FakeDesktop
{
    Profile profile{namePath(), false};
    QList<Record> told;

    Desk()
    {
        profile.setShow([this](const Record &values) { told << values; });
    }
    // For an editor opened now, on the profile as it is.
    Form2::Update update()
    {
        return [this, edit = profile.beginEdit()](const Record &entries) mutable { profile.update(edit, entries); };
    }
    int toldCount() const { return int(told.size()); }
};

// What 内　容　更　新 has the palette shown, or nothing when it was not told.
std::optional<Record> update(Form2 &e, Desk &d)
{
    const qsizetype before = d.told.size();
    button(e, QStringLiteral("btn内容更新"))->click();
    if (d.told.size() == before)
        return std::nullopt;
    return d.told.last();
}

// What 内　容　更　新 hands on from the editor itself: the record its edit builds.
std::optional<Record> handedOn(Form2 &e, std::optional<Record> &handed)
{
    handed.reset();
    button(e, QStringLiteral("btn内容更新"))->click();
    return handed;
}

// The typed slots a slot's value is made of, through the derived slots it reads.
QSet<int> typedSources(int slot)
{
    if (isTyped(slot))
        return {slot};
    QSet<int> sources;
    for (const Piece &p : rowOf(slot).of)
        if (p.isSlot())
            sources.unite(typedSources(p.slot));
    return sources;
}

// The entries that stand under the heading that clear button `group` ends: in its column,
// below it and above the next heading there.
QSet<int> entriesUnderHeading(const QWidget &e, int group)
{
    const QRect button = clearButton(e, group)->geometry();
    QRect heading;
    QList<QRect> clearButtons;
    for (QPushButton *b : e.findChildren<QPushButton *>())
        if (b->objectName().startsWith(QLatin1String("Command1(")))
            clearButtons << b->geometry();
    for (int i = 0; i < 46; ++i) {
        const QRect c = caption(e, i)->geometry();
        if (c.right() == button.left() && c.top() == button.top())
            heading = c;
    }
    if (heading.isNull())
        return {};
    int below = e.height();
    for (const QRect &other : clearButtons)
        if (other.left() == button.left() && other.top() > button.top())
            below = std::min(below, other.top());
    QSet<int> under;
    for (int slot : InputSlots) {
        const QRect r = entry(e, slot)->geometry();
        if (r.left() >= heading.left() && r.right() <= button.right() && r.top() > heading.top() && r.top() < below)
            under << slot;
    }
    return under;
}

// The design's Tab order: its visible controls by rising focus number.
QStringList designTour()
{
    QStringList tour;
    for (int slot : {1, 2, 10, 11, 14, 13, 50, 56, 55, 54, 53, 52, 51, 49, 48, 47, 45,
                     44, 43, 42, 35, 34, 33, 32, 31, 28, 27, 26, 23, 22, 21, 20, 18, 17})
        tour << slotObjectName(slot); // 0 to 33
    for (int i = 0; i <= 41; ++i)
        if (i != 27)
            tour << QStringLiteral("項目(%1)").arg(i); // 34 to 74
    for (int g = 0; g < 6; ++g)
        tour << QStringLiteral("Command1(%1)").arg(g); // 96 to 101
    tour << QStringLiteral("btn内容更新");
    for (int slot : {40, 39, 38})
        tour << slotObjectName(slot); // 103 to 105
    for (int i = 42; i <= 45; ++i)
        tour << QStringLiteral("項目(%1)").arg(i);
    tour << QStringLiteral("btnキャンセル") << QStringLiteral("項目(27)"); // 110, 111
    return tour;
}

QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets)
        names << w->objectName();
    return names;
}

QList<QWidget *> visibleControls(const Form2 &e)
{
    QList<QWidget *> all;
    for (QWidget *w : e.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(QLatin1String("Text(")) || w->objectName().startsWith(QStringLiteral("項目("))
            || qobject_cast<QPushButton *>(w))
            all << w;
    return all;
}

} // namespace

class TestForm2 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void window()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        QCOMPARE(e.objectName(), QStringLiteral("Form2"));
        QCOMPARE(e.windowTitle(), QStringLiteral("内容変更"));
        QCOMPARE(e.size(), QSize(552, 489));
        QCOMPARE(e.minimumSize(), e.maximumSize());
        QVERIFY(!(e.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!e.parentWidget());
        QVERIFY(!e.isModal());
        QVERIFY(e.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(button(e, QStringLiteral("btn内容更新"))->text(), QStringLiteral("内　容　更　新"));
        QCOMPARE(button(e, QStringLiteral("btnキャンセル"))->text(), QStringLiteral("キ　ャ　ン　セ　ル"));
        for (int g = 0; g < 6; ++g)
            QCOMPARE(clearButton(e, g)->text(), QStringLiteral("クリア"));
    }

    // A visible entry for each of the 37 input slots, none for the 20 derived ones (the
    // update derives them); every visible control inside the window.
    void entriesAndFrame()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        e.show();
        for (int slot = 0; slot < SlotCount; ++slot) {
            QWidget *w = entry(e, slot);
            const bool input = std::count(InputSlots.begin(), InputSlots.end(), slot);
            QVERIFY2(bool(w) == input, qPrintable(QString::number(slot)));
            if (w)
                QVERIFY2(w->isVisible() && w->parentWidget() == &e, qPrintable(QString::number(slot)));
        }
        for (QWidget *w : visibleControls(e)) {
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            QVERIFY2(e.rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
    }

    // Every visible entry has its caption box to its left in the same row.
    void everyEntryIsLabelled()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        for (int slot : InputSlots) {
            const QRect r = entry(e, slot)->geometry();
            bool labelled = false;
            for (int i = 0; i < 46; ++i) {
                const QRect c = caption(e, i)->geometry();
                labelled = labelled || (c.top() == r.top() && c.right() <= r.left() + 1 && !caption(e, i)->text().isEmpty());
            }
            QVERIFY2(labelled, qPrintable(QString::number(slot)));
        }
    }

    // A screen reader names each entry after a caption of its row, as the palette names
    // the same slot's box.
    void entriesTellScreenReadersTheirCaptions()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        Form1 palette(d.services());
        QSet<QString> names;
        for (int slot : InputSlots) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(entry(e, slot));
            QVERIFY(a);
            const QString name = a->text(QAccessible::Name);
            names.insert(name);
            const QRect r = entry(e, slot)->geometry();
            bool fromItsRow = false;
            for (int i = 0; i < 46; ++i) {
                const QRect c = caption(e, i)->geometry();
                const QString text = caption(e, i)->text();
                fromItsRow = fromItsRow || (c.top() == r.top() && c.right() <= r.left() + 1 && text.size() > 1 && name.startsWith(text));
            }
            QVERIFY2(fromItsRow, qPrintable(QStringLiteral("%1: %2").arg(slot).arg(name)));
            const auto *box = entry(palette, slot);
            QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QWidget *>(box))->text(QAccessible::Name), name);
        }
        QCOMPARE(names.size(), qsizetype(InputSlots.size()));
    }

    // Each clear button stands at the right end of its group's heading, sharing its border.
    void clearButtonsEndTheirHeading_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("heading");
        QTest::newRow("name") << 0 << QStringLiteral("氏　　名");
        QTest::newRow("address") << 1 << QStringLiteral("住　　所");
        QTest::newRow("telephone") << 2 << QStringLiteral("電　話　番　号");
        QTest::newRow("other") << 3 << QStringLiteral("そ　の　他");
        QTest::newRow("bank") << 4 << QStringLiteral("希望振込み先銀行情報");
        QTest::newRow("site") << 5 << QStringLiteral("あなたのホームページの情報");
    }
    void clearButtonsEndTheirHeading()
    {
        QFETCH(int, group);
        QFETCH(QString, heading);
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        const QRect b = clearButton(e, group)->geometry();
        QLineEdit *head = nullptr;
        for (int i = 0; i < 46; ++i)
            if (caption(e, i)->text() == heading)
                head = caption(e, i);
        QVERIFY(head);
        QCOMPARE(b.left(), head->geometry().right());
        QCOMPARE(b.top(), head->geometry().top());
        QCOMPARE(b.height(), head->geometry().height());
    }

    void noCaptionIsCut_data() { addScaleRows(); }

    // Every caption, heading, unit and button caption is shown whole, centred, with a
    // pixel of its box's colour between it and the rim.
    void noCaptionIsCut()
    {
        QFETCH(qreal, scale);
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        QList<QWidget *> labelled;
        for (int i = 0; i < 46; ++i)
            if (!caption(e, i)->text().isEmpty())
                labelled << caption(e, i);
        for (QPushButton *b : e.findChildren<QPushButton *>())
            labelled << b;
        QCOMPARE(labelled.size(), 44 + 8);
        for (QWidget *w : labelled) {
            const QString text = w->property("text").toString();
            const QImage shot = rendered(w, scale);
            const QRect area = insideRim(shot);
            const QRgb face = shot.pixel(area.topLeft());
            const QRect ink = inkBounds(shot, area, face);
            QVERIFY2(!ink.isEmpty(), qPrintable(text));
            const int left = ink.left() - area.left();
            const int right = area.right() - ink.right();
            // At least a device pixel: glyphs hinted at twice the size are not the ink of
            // one size scaled, and a unit fills its box nearly.
            QVERIFY2(left >= 1 && right >= 1, qPrintable(QStringLiteral("%1: %2 | %3").arg(text).arg(left).arg(right)));
            // Centred, by its ink or by its advance as a text box centres: the glyphs' own
            // side bearings may set the ink off centre, by no more than that and a pixel.
            const QFontMetricsF metrics(w->font());
            const QString first = text.left(1), last = text.right(1);
            const qreal bearings = metrics.tightBoundingRect(first).left()
                - (metrics.horizontalAdvance(last) - metrics.tightBoundingRect(last).right());
            QVERIFY2(qAbs(left - right) <= (qAbs(bearings) + 1.5) * scale,
                     qPrintable(QStringLiteral("%1: %2 | %3 (%4)").arg(text).arg(left).arg(right).arg(bearings)));
            // Spaced-out captions close up to fit; any other shows the same in a wider box.
            if (text.contains(QChar(0x3000)))
                continue;
            const QSize size = w->size();
            w->resize(size + QSize(200, 0));
            const QImage wide = rendered(w, scale);
            w->resize(size);
            QCOMPARE(inkBounds(wide, insideRim(wide), face).size(), ink.size());
            QVERIFY2(wide.copy(inkBounds(wide, insideRim(wide), face)) == shot.copy(ink), qPrintable(text));
        }
    }

    // Tab from entry 1 visits every visible control once:
    // 34 entries first, in the order the design gives, and the three date entries, day
    // first, right after the update button.
    void focusOrder()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        e.show();
        const auto next = [](QWidget *w) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || w->focusProxy());
            return w;
        };
        QWidget *first = entry(e, 1);
        QList<QWidget *> visited{first};
        for (QWidget *w = next(first); w != first; w = next(w)) {
            QVERIFY2(!visited.contains(w), qPrintable(w->objectName()));
            QVERIFY2(w->window() == &e, qPrintable(w->objectName()));
            visited << w;
        }
        QCOMPARE(visited.size(), visibleControls(e).size());
        QCOMPARE(namesOf(visited), designTour());
        const qsizetype update = visited.indexOf(button(e, QStringLiteral("btn内容更新")));
        QVERIFY(update > 0);
        QCOMPARE(visited.mid(update + 1, 3), (QList<QWidget *>{entry(e, 40), entry(e, 39), entry(e, 38)}));
    }

    // The keys themselves: Tab from where the editor opens goes round the design's order
    // back to entry 1, Shift+Tab the other way round.
    void tabAndShiftTabGoRoundTheDesignsOrder()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        e.show();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
        const QStringList tour = designTour();
        QList<QWidget *> forth;
        for (qsizetype i = 0; i < tour.size(); ++i) {
            forth << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(namesOf(forth), tour);
        QCOMPARE(QApplication::focusWidget(), entry(e, 1));
        QList<QWidget *> back;
        for (qsizetype i = 0; i < tour.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(QApplication::focusWidget());
        }
        QCOMPARE(namesOf(back), tour);
        QCOMPARE(QApplication::focusWidget(), entry(e, 1));
    }

    // Neighbouring boxes share their border pixels: of the boxes at such a pixel, the
    // lowest, then the rightmost in its row, lies on top, draws it and takes a click there.
    void theLowerOrRightOfNeighboursLiesOnTop()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        const QList<QWidget *> controls = visibleControls(e);
        const auto later = [](const QWidget *a, const QWidget *b) {
            return std::pair(a->y(), a->x()) > std::pair(b->y(), b->x());
        };
        int shared = 0;
        for (QWidget *a : controls) {
            for (QWidget *b : controls) {
                if (a == b || !a->geometry().intersects(b->geometry()))
                    continue;
                ++shared;
                const QPoint p = a->geometry().intersected(b->geometry()).center();
                QWidget *top = nullptr;
                for (QWidget *c : controls)
                    if (c->geometry().contains(p) && (!top || later(c, top)))
                        top = c;
                QWidget *hit = e.childAt(p);
                QVERIFY2(hit && (hit == top || top->isAncestorOf(hit)),
                         qPrintable(QStringLiteral("%1 at (%2, %3)").arg(top->objectName()).arg(p.x()).arg(p.y())));
            }
        }
        // The boxes of a row, a row and the next in its group, each clear button and its heading.
        QVERIFY(shared > 100);
    }

    void focusStartsInEntryOne()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        e.show();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QCOMPARE(QApplication::focusWidget(), entry(e, 1));
        // Tab leaves a multi-line entry instead of typing a tab.
        entry(e, 56)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), entry(e, 55));
        QCOMPARE(shown(e, 56), QStringLiteral("p56"));
    }

    void enterStartsALineOnlyInTheSiteEntries()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        type(e, 54, QString());
        entry(e, 54)->setFocus();
        QTest::keyClicks(entry(e, 54), QStringLiteral("ab"));
        QTest::keyClick(entry(e, 54), Qt::Key_Return);
        QTest::keyClicks(entry(e, 54), QStringLiteral("cd"));
        QCOMPARE(shown(e, 54), QStringLiteral("ab\ncd"));

        type(e, 35, QString());
        QTest::keyClicks(entry(e, 35), QStringLiteral("ab"));
        QTest::keyClick(entry(e, 35), Qt::Key_Return);
        QTest::keyClick(entry(e, 35), Qt::Key_Escape);
        QCOMPARE(shown(e, 35), QStringLiteral("ab"));
        // Neither key clicked a button.
        QCOMPARE(d.toldCount(), 0);
        QVERIFY(!QFile::exists(d.namePath()));
    }

    // Enter on a focused button presses it, as on the desktop the design comes from.
    void enterPressesTheFocusedButton()
    {
        Desk d;
        QPointer<Form2> e = new Form2(d.services(), numbered(), d.update());
        e->show();
        QVERIFY(QTest::qWaitForWindowActive(e));
        clearButton(*e, 0)->setFocus();
        QTest::keyClick(clearButton(*e, 0), Qt::Key_Return);
        QTRY_COMPARE(shown(*e, 1), QString());
        QCOMPARE(shown(*e, 17), QStringLiteral("p17"));

        QPushButton *update = button(*e, QStringLiteral("btn内容更新"));
        update->setFocus();
        QTest::keyClick(update, Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(d.toldCount(), 1);
        QTRY_VERIFY(!e);
        QVERIFY(QFile::exists(d.namePath()));
    }

    void inputMethodsReachEveryEntry()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        for (int slot : InputSlots) {
            QWidget *w = entry(e, slot);
            QVERIFY(w->testAttribute(Qt::WA_InputMethodEnabled));
            type(e, slot, QString());
            w->setFocus();
            // What an input method sends: a preedit, then the committed text.
            QInputMethodEvent preedit(QStringLiteral("やまだ"), {});
            QApplication::sendEvent(w, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("山田"));
            QApplication::sendEvent(w, &commit);
            QCOMPARE(shown(e, slot), QStringLiteral("山田"));
        }
    }

    // The entries show the start; the slots without one are kept as they started.
    void loadCopiesTheStart()
    {
        Desk d;
        std::optional<Record> handed;
        Form2 e(d.services(), numbered(), [&](const Record &entries) { handed = entries; });
        for (int slot : InputSlots)
            QCOMPARE(shown(e, slot), QStringLiteral("p%1").arg(slot));
        QCOMPARE(handedOn(e, handed), std::optional(numbered()));
    }

    // Each clear button empties what stands under its heading: the entries down to the next
    // heading of its column, and the derived values made of them; nothing else. Every
    // entry stands under one heading.
    void clear_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("name") << 0;
        QTest::newRow("address") << 1;
        QTest::newRow("telephone") << 2;
        QTest::newRow("other") << 3;
        QTest::newRow("bank") << 4;
        QTest::newRow("site") << 5;
    }
    void clear()
    {
        QFETCH(int, button);
        Desk d;
        std::optional<Record> handed;
        Form2 e(d.services(), numbered(), [&](const Record &entries) { handed = entries; });
        const QSet<int> under = entriesUnderHeading(e, button);
        QVERIFY(!under.isEmpty());
        QSet<int> cleared = under;
        for (int slot : DerivedSlots) {
            const QSet<int> sources = typedSources(slot);
            if (sources.intersects(under)) {
                QVERIFY2(under.contains(sources), qPrintable(slotName(slot))); // all of them, or none
                cleared << slot;
            }
        }
        clearButton(e, button)->click();
        for (int slot : InputSlots) {
            if (cleared.contains(slot))
                QVERIFY2(shown(e, slot).isEmpty(), qPrintable(QString::number(slot)));
            else
                QCOMPARE(shown(e, slot), QStringLiteral("p%1").arg(slot));
        }
        // The palette and the file are not touched.
        QVERIFY(!handed);
        QVERIFY(!QFile::exists(d.namePath()));
        QVERIFY(d.messages.isEmpty());
        // What the editor now holds, every slot, as its update hands it on.
        const Record held = handedOn(e, handed).value();
        for (int i = 0; i < SlotCount; ++i)
            QCOMPARE(held[i], cleared.contains(i) ? QString() : QStringLiteral("p%1").arg(i));
    }

    void everyEntryStandsUnderOneHeading()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        QList<int> all;
        for (int g = 0; g < 6; ++g)
            all << entriesUnderHeading(e, g).values();
        std::sort(all.begin(), all.end());
        QCOMPARE(all, QList<int>(InputSlots.begin(), InputSlots.end()));
    }

    void cancelAndCloseBoxChangeNothing_data()
    {
        QTest::addColumn<bool>("useCancel");
        QTest::newRow("キャンセル") << true;
        QTest::newRow("close box") << false;
    }
    void cancelAndCloseBoxChangeNothing()
    {
        QFETCH(bool, useCancel);
        Desk d;
        QPointer<Form2> e = new Form2(d.services(), numbered(), d.update());
        e->show();
        type(*e, 1, QStringLiteral("typed"));
        clearButton(*e, 2)->click();
        if (useCancel)
            button(*e, QStringLiteral("btnキャンセル"))->click();
        else
            e->close();
        QTRY_VERIFY(!e);
        QCOMPARE(d.toldCount(), 0);
        QVERIFY(!QFile::exists(d.namePath()));
        QVERIFY(d.messages.isEmpty());
    }

    void updateHandsOnSavesAndCloses()
    {
        Desk d;
        // A derived value the palette held, not what the update derives.
        Record start = numbered();
        start[0] = QStringLiteral("hidden junk");
        QPointer<Form2> e = new Form2(d.services(), start, d.update());
        e->show();
        type(*e, 1, QStringLiteral("山田"));
        type(*e, 2, QStringLiteral("太郎"));
        type(*e, 10, QStringLiteral("ﾔﾏﾀﾞ"));
        type(*e, 11, QStringLiteral("ﾀﾛｳ"));
        clearButton(*e, 2)->click();
        const std::optional<Record> values = update(*e, d);
        QVERIFY(d.messages.isEmpty());
        QVERIFY(values);
        QCOMPARE((*values)[0], QStringLiteral("山田太郎"));
        QCOMPARE((*values)[3], QStringLiteral("やまだたろう"));
        QCOMPARE((*values)[24], QStringLiteral("--"));
        QCOMPARE((*values)[25], QString());
        QTRY_VERIFY(!e);

        Record stored;
        readProfile(d.namePath(), [&](int slot, const QString &text) { stored[slot] = text; });
        QCOMPARE(stored, *values);
        QVERIFY(readBytes(d.namePath()).startsWith("0\r\n\x8E\x52\x93\x63\x91\xBE\x98\x59\r\n"));
    }

    void theSampleTypedGivesTheWorkedExample()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        for (int slot : InputSlots)
            type(e, slot, sample::entries()[slot]);
        QCOMPARE(update(e, d), std::optional(sample::values()));
        QCOMPARE(readBytes(d.namePath()), sample::file());
    }

    void updateWithoutTypingKeepsEveryInput()
    {
        Desk d;
        Record start = numbered();
        const QStringList odd = {QStringLiteral("  spaced  "), QStringLiteral("a\nb"), QStringLiteral("tab\tin"),
                                 QString(), QStringLiteral("髙﨑①～"), QStringLiteral("line1\nline2\n")};
        int k = 0;
        for (int slot : InputSlots)
            start[slot] = odd[k++ % odd.size()];
        Form2 e(d.services(), start, d.update());
        const std::optional<Record> values = update(e, d);
        QCOMPARE(d.messages, QStringList());
        QCOMPARE(values, std::optional(deriveRecord(start)));
        for (int slot : InputSlots)
            QCOMPARE((*values)[slot], start[slot]);
    }

    void longValuesAndOddSpacesSurvive()
    {
        Desk d;
        Record start = numbered();
        const QString longValue = QStringLiteral("ｱ山a").repeated(20000);
        start[44] = longValue;                                           // a one-line entry
        start[54] = longValue + QLatin1Char('\n') + longValue;           // a multi-line one
        start[35] = QStringLiteral("a\u00A0b");
        start[53] = QStringLiteral("a\u00A0b\tc");
        Form2 e(d.services(), start, d.update());
        const std::optional<Record> values = update(e, d);
        QVERIFY(values);
        for (int slot : {44, 54, 35, 53})
            QCOMPARE((*values)[slot], start[slot]);
    }

    // The values are handed on before the save; a save that fails keeps the editor open
    // with what was typed.
    void aFailedSaveKeepsTheEditorOpen()
    {
        Desk d;
        // A folder where the file should be: the save cannot succeed.
        QVERIFY(QDir(d.dir.path()).mkdir(QStringLiteral("NAME.txt")));
        QPointer<Form2> e = new Form2(d.services(), numbered(), d.update());
        e->show();
        type(*e, 44, QStringLiteral("wished-id"));
        const std::optional<Record> values = update(*e, d);
        QVERIFY(values);
        QCOMPARE((*values)[44], QStringLiteral("wished-id"));
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages[0].endsWith(QStringLiteral("【エラーコード＝75】")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(e && e->isVisible());
        QCOMPARE(shown(*e, 44), QStringLiteral("wished-id"));
        delete e;
    }

    void anUnstorableCharacterKeepsTheEditorOpen()
    {
        Desk d;
        writeBytes(d.namePath(), sample::file());
        QPointer<Form2> e = new Form2(d.services(), sample::values(), d.update());
        e->show();
        type(*e, 54, QStringLiteral("日記😀"));
        QVERIFY(update(*e, d));
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages[0].contains(QStringLiteral("サイトの説明")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(e && e->isVisible());
        QCOMPARE(readBytes(d.namePath()), sample::file());
        delete e;
    }

    // Another program's edit of NAME.txt since the editor's values were read is not
    // replaced unasked: the first press says so and changes nothing, the entries stay; a
    // second press over the same file replaces it. A change that loses nothing asks nothing.
    void aFileChangedSinceItWasReadIsReplacedOnlyWhenAskedTwice_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asks");
        QTest::newRow("none") << "none" << false;
        QTest::newRow("the same bytes written again") << "same bytes" << false;
        QTest::newRow("mode only") << "mode" << false;
        QTest::newRow("deleted: nothing to lose") << "deleted" << false;
        QTest::newRow("edited in place") << "edited" << true;
        QTest::newRow("replaced by rename") << "renamed" << true;
        QTest::newRow("created where there was none") << "created" << true;
    }
    void aFileChangedSinceItWasReadIsReplacedOnlyWhenAskedTwice()
    {
        QFETCH(QString, change);
        QFETCH(bool, asks);
        Desk d;
        const Services s = d.services();
        const QString path = d.namePath();
        if (change != QLatin1String("created"))
            writeBytes(path, sample::file());
        // As at start-up: the palette is read, then the editor opens on it.
        try {
            d.profile.load();
        } catch (const Failure &f) {
            QCOMPARE(f.number, err::FileNotFound);
        }
        QPointer<Form2> e = new Form2(s, sample::values(), d.update());
        e->show();
        type(*e, 44, QStringLiteral("wished-id"));

        QByteArray other = sample::file();
        other.replace("taro@mail", "hana@mail");
        const QByteArray file = QFile::encodeName(path);
        if (change == QLatin1String("same bytes")) {
            writeBytes(path, sample::file());
        } else if (change == QLatin1String("mode")) {
            QCOMPARE(::chmod(file.constData(), 0640), 0);
        } else if (change == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(path));
        } else if (change == QLatin1String("edited") || change == QLatin1String("created")) {
            writeBytes(path, other);
        } else if (change == QLatin1String("renamed")) {
            writeBytes(path + QStringLiteral(".new"), other);
            QCOMPARE(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), file.constData()), 0);
        }
        const std::optional<QByteArray> onDisk =
            QFileInfo::exists(path) ? std::optional(readBytes(path)) : std::nullopt;

        if (asks) {
            QVERIFY(!update(*e, d)); // the palette is not handed what was not saved
            QCOMPARE(d.messages.size(), 1);
            QVERIFY(d.messages[0].contains(QDir::toNativeSeparators(path)));
            QVERIFY(d.messages[0].contains(QStringLiteral("もう一度")));
            QVERIFY(d.messages[0].endsWith(QStringLiteral("【エラーコード＝1005】")));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(e && e->isVisible());
            QCOMPARE(shown(*e, 44), QStringLiteral("wished-id"));
            QCOMPARE(readBytes(path), *onDisk);
            QVERIFY(!d.profile.state().unsaved);
        }
        const std::optional<Record> values = update(*e, d);
        QVERIFY(values);
        QCOMPARE((*values)[44], QStringLiteral("wished-id"));
        QCOMPARE(d.messages.size(), asks ? 1 : 0);
        QTRY_VERIFY(!e);
        Record expected = sample::values();
        expected[44] = QStringLiteral("wished-id");
        expected = deriveRecord(expected);
        QCOMPARE(*values, expected);
        QVERIFY(readBytes(path).contains("wished-id"));
        // What was saved is what the program now knows to be on disk.
        QCOMPARE(d.profile.state().onDisk, stampAt(path));
        QVERIFY(!d.profile.state().unsaved);
    }

    // Told of one change, the user is told again of a later one: the second press
    // replaces only the file it was told of.
    void aFurtherChangeIsToldOfAgain()
    {
        Desk d;
        const Services s = d.services();
        const QString path = d.namePath();
        writeBytes(path, sample::file());
        d.profile.load();
        QCOMPARE(d.profile.state().onDisk, stampAt(path));
        Form2 e(s, sample::values(), d.update());
        QByteArray other = sample::file();
        other.replace("taro@mail", "hana@mail");
        writeBytes(path, other);
        QVERIFY(!update(e, d));
        other.replace("hana@mail", "jiro@mail");
        writeBytes(path, other);
        QVERIFY(!update(e, d));
        QCOMPARE(d.messages.size(), 2);
        QCOMPARE(readBytes(path), other);
        QVERIFY(update(e, d));
        QCOMPARE(d.messages.size(), 2);
        QCOMPARE(readBytes(path), sample::file());
    }

    // Until a save succeeds, the values handed on are not on disk.
    void aFailedSaveLeavesValuesUnsaved()
    {
        Desk d;
        const Services s = d.services();
        writeBytes(d.namePath(), sample::file());
        d.profile.load();
        QCOMPARE(d.profile.state().onDisk, stampAt(d.namePath()));
        QPointer<Form2> e = new Form2(s, sample::values(), d.update());
        type(*e, 54, QStringLiteral("日記😀"));
        QVERIFY(update(*e, d));
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.profile.state().unsaved);
        QCOMPARE(d.profile.state().onDisk, stampOfBytes(sample::file()));
        type(*e, 54, QStringLiteral("日記"));
        QVERIFY(update(*e, d));
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(!d.profile.state().unsaved);
        QCOMPARE(d.profile.state().onDisk, stampAt(d.namePath()));
        delete e;
    }

    void looks()
    {
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        const struct { const char *name; QRgb background; } boxes[] = {
            {"Text(1)", 0xFFFFFF}, {"項目(0)", 0xFFFFC0}, {"項目(16)", 0xC0FFFF},
            {"項目(18)", 0xFFFFFF}, {"項目(24)", 0x000000}, {"Text(54)", 0xFFFFFF},
            {"Command1(0)", 0xC0FFC0}, {"btn内容更新", 0xC0FFC0}};
        for (auto b : boxes) {
            QWidget *w = named(e, QString::fromUtf8(b.name));
            const QImage shot = w->grab().toImage();
            QCOMPARE(shot.pixel(0, shot.height() / 2) & 0xFFFFFF, 0u);
            QCOMPARE(shot.pixel(2, 2) & 0xFFFFFF, b.background);
        }
        QVERIFY(caption(e, 0)->isReadOnly());
        QCOMPARE(caption(e, 0)->text(), QStringLiteral("漢字"));
        QCOMPARE(caption(e, 0)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        for (int i = 0; i < 46; ++i)
            QVERIFY(caption(e, i)->isReadOnly());
        for (int slot : InputSlots) {
            const bool multi = slot >= 51;
            QCOMPARE(bool(qobject_cast<QPlainTextEdit *>(entry(e, slot))), multi);
            QCOMPARE(entry(e, slot)->toolTip(),
                     slot == 55 || slot == 56 ? QStringLiteral("フォームのテキストボックスへDrag&Drop") : QString());
        }
        for (QWidget *w : visibleControls(e)) {
            QVERIFY2(!w->acceptDrops(), qPrintable(w->objectName()));
            if (auto *line = qobject_cast<QLineEdit *>(w))
                QVERIFY2(line->dragEnabled(), qPrintable(w->objectName()));
            if (auto *multi = qobject_cast<QPlainTextEdit *>(w))
                QVERIFY2(!multi->viewport()->acceptDrops(), qPrintable(w->objectName()));
        }
        // The entry font, the window's font where the design gives none, 9.75 pt for two captions.
        QCOMPARE(entry(e, 1)->font().pointSizeF(), 12.0);
        QCOMPARE(caption(e, 26)->font().pointSizeF(), 9.75);
        QCOMPARE(entry(e, 14)->font().pointSizeF(), e.font().pointSizeF());
        QCOMPARE(clearButton(e, 0)->font().pointSizeF(), e.font().pointSizeF());
        // The two big buttons at the entry size: the spaced-out caption is not shrunk to fit.
        QCOMPARE(button(e, QStringLiteral("btn内容更新"))->font().pointSizeF(), 12.0);
        QCOMPARE(button(e, QStringLiteral("btnキャンセル"))->font().pointSizeF(), 12.0);
    }

    // When the editor opens, every entry shows the beginning of its value, however long.
    void entriesShowTheBeginning_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("piece");
        QTest::newRow("longer than its entry") << 80 << QStringLiteral("東京都千代田区丸の内 ");
        QTest::newRow("a hundred thousand characters") << 100000 << QStringLiteral("東京都千代田区丸の内 ");
        QTest::newRow("one word longer than its entry") << 300 << QStringLiteral("taro.yamada");
    }
    void entriesShowTheBeginning()
    {
        QFETCH(int, length);
        QFETCH(QString, piece);
        Desk d;
        Record start = numbered();
        for (int slot : InputSlots)
            start[slot] = (QStringLiteral("S%1").arg(slot) + piece.repeated(length / piece.size() + 1)).first(length);
        Form2 e(d.services(), start, d.update());
        e.show();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
        for (int slot : InputSlots) {
            QWidget *w = entry(e, slot);
            // Painted, so that each entry has scrolled to show what it shows.
            w->grab();
            if (auto *line = qobject_cast<QLineEdit *>(w)) {
                QStyleOptionFrame option;
                option.initFrom(line);
                const QRect room = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
                QVERIFY2(line->cursorPositionAt(QPoint(room.left() + 2, line->height() / 2)) == 0,
                         qPrintable(QString::number(slot)));
            } else {
                auto *multi = qobject_cast<QPlainTextEdit *>(w);
                QVERIFY2(multi->cursorForPosition(QPoint(1, 1)).position() == 0, qPrintable(QString::number(slot)));
            }
        }
    }

    // A long value looks in its entry as it would if the entry held all of it.
    void longValuesLookWhole_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("piece");
        for (int slot : {44, 51, 54}) {
            const QByteArray kind = slot == 44 ? "entry"
                : slot == 51             ? "one-line multi-line entry"
                                         : "multi-line entry";
            QTest::newRow(kind + ", kanji") << slot << QStringLiteral("東京都千代田区丸の内 ");
            QTest::newRow(kind + ", narrow characters") << slot << QStringLiteral("il.,");
            QTest::newRow(kind + ", short lines") << slot << QStringLiteral("a\n");
        }
    }
    void longValuesLookWhole()
    {
        QFETCH(int, slot);
        QFETCH(QString, piece);
        const QString value = piece.repeated(20000 / piece.size());
        Desk d;
        Record start = numbered();
        start[slot] = value;
        Form2 e(d.services(), start, d.update());
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        const QImage shown = entry(e, slot)->grab().toImage();

        type(e, slot, value);
        if (auto *line = qobject_cast<QLineEdit *>(entry(e, slot)))
            line->setCursorPosition(0);
        QCOMPARE(shown, entry(e, slot)->grab().toImage());
    }

    // A long value is there whole for the user: selected and copied whole, typed into at
    // its start, replaced, cleared.
    void longValuesAreEditedWhole_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("entry") << 44;
        QTest::newRow("multi-line entry") << 54;
    }
    void longValuesAreEditedWhole()
    {
        QFETCH(int, slot);
        Desk d;
        Record start = numbered();
        const QString value = QStringLiteral("ｱ山a").repeated(30000) + QStringLiteral("end");
        start[slot] = value;
        start[43] = value; // replaced below
        start[23] = value; // cleared below
        Form2 e(d.services(), start, d.update());
        e.show();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));

        QWidget *w = entry(e, slot);
        auto *multi = qobject_cast<QPlainTextEdit *>(w);
        QTest::mouseClick(multi ? multi->viewport() : w, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(QApplication::focusWidget(), w);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), value);
        QTest::keyClick(w, Qt::Key_Home, multi ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClicks(w, QStringLiteral("x"));
        type(e, 43, QStringLiteral("typed"));
        clearButton(e, 1)->click();

        const std::optional<Record> values = update(e, d);
        QVERIFY(values);
        QCOMPARE((*values)[slot], QStringLiteral("x") + value);
        QCOMPARE((*values)[43], QStringLiteral("typed"));
        QCOMPARE((*values)[23], QString());
    }

    // A line break pasted or committed into a one-line entry becomes a space, as the entry
    // showed it, and is saved so; a site entry keeps its line breaks.
    void oneLineEntriesKeepOneLine_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("saved");
        for (int slot : {44, 1, 50}) {
            const QByteArray entry = "entry " + QByteArray::number(slot);
            QTest::newRow(entry + ", CR pasted") << slot << true << QStringLiteral("a\rb") << QStringLiteral("a b");
            QTest::newRow(entry + ", CR LF pasted") << slot << true << QStringLiteral("a\r\nb") << QStringLiteral("a b");
            QTest::newRow(entry + ", LF pasted") << slot << true << QStringLiteral("a\nb") << QStringLiteral("a b");
            QTest::newRow(entry + ", U+2028 pasted") << slot << true << QStringLiteral("a\u2028b") << QStringLiteral("a b");
            QTest::newRow(entry + ", U+2029 pasted") << slot << true << QStringLiteral("a\u2029b") << QStringLiteral("a b");
            QTest::newRow(entry + ", CR committed") << slot << false << QStringLiteral("a\rb") << QStringLiteral("a b");
        }
        QTest::newRow("site entry, CR LF pasted") << 54 << true << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
        QTest::newRow("site entry, CR committed") << 54 << false << QStringLiteral("a\rb") << QStringLiteral("a\nb");
    }
    void oneLineEntriesKeepOneLine()
    {
        QFETCH(int, slot);
        QFETCH(bool, paste);
        QFETCH(QString, incoming);
        QFETCH(QString, saved);
        Desk d;
        Form2 e(d.services(), numbered(), d.update());
        e.show();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
        type(e, slot, QString());
        QWidget *w = entry(e, slot);
        w->setFocus();
        if (paste) {
            QGuiApplication::clipboard()->setText(incoming);
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(incoming);
            QApplication::sendEvent(w, &commit);
        }
        const std::optional<Record> values = update(e, d);
        QVERIFY(values);
        QCOMPARE((*values)[slot], saved);
        QCOMPARE(d.messages, QStringList());
        Record stored;
        readProfile(d.namePath(), [&](int s, const QString &text) { stored[s] = text; });
        QCOMPARE(stored[slot], saved);
    }

    // A site entry wraps at word boundaries, and anywhere while it holds a word too long
    // for that to be laid out in time; a value that is one long word, or starts with one,
    // looks as it did wrapped at word boundaries. Loaded, typed or pasted alike.
    void longWordsWrapAnywhere_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("anywhere");
        const QString word = QStringLiteral("nikkidesu").repeated(200);
        QTest::newRow("one long word") << word << true;
        QTest::newRow("a long word after a line break") << QStringLiteral("日記\n") + word << true;
        QTest::newRow("a long word between short ones") << QStringLiteral("a b ") + word + QStringLiteral(" c") << true;
        QTest::newRow("words") << QStringLiteral("nikki desu ").repeated(2000) << false;
        QTest::newRow("kanji and kana") << QStringLiteral("東京都千代田区丸の内").repeated(2000) << false;
        QTest::newRow("an address of a site")
            << QStringLiteral("https://www.example.com/~taro/diary/2026/12/index.html?page=1#top") << false;
    }
    void longWordsWrapAnywhere()
    {
        QFETCH(QString, value);
        QFETCH(bool, anywhere);
        Desk d;
        Record start = numbered();
        start[54] = value;
        start[52] = value;
        Form2 e(d.services(), start, d.update());
        e.show();
        QApplication::setActiveWindow(&e);
        QVERIFY(QTest::qWaitForWindowActive(&e));
        const auto wrap = [&](int slot) {
            return qobject_cast<QPlainTextEdit *>(entry(e, slot))->document()->defaultTextOption().wrapMode();
        };
        const QTextOption::WrapMode expected = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;

        // Loaded.
        QCOMPARE(wrap(54), expected);
        auto *multi = qobject_cast<QPlainTextEdit *>(entry(e, 54));
        const QImage shot = multi->grab().toImage();
        QTextOption usual = multi->document()->defaultTextOption();
        usual.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        multi->document()->setDefaultTextOption(usual);
        if (anywhere && !value.startsWith(QLatin1String("a b")))
            QCOMPARE(multi->grab().toImage(), shot);

        // Pasted into an entry emptied by its clear button.
        clearButton(e, 5)->click();
        QCOMPARE(wrap(54), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QGuiApplication::clipboard()->setText(value);
        multi->setFocus();
        QTest::keyClick(multi, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(wrap(54), expected);
        QCOMPARE(shown(e, 54), value);

        // Typed, one key at a time, into the other.
        type(e, 52, QStringLiteral("日記 "));
        entry(e, 52)->setFocus();
        QTest::keyClick(entry(e, 52), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(wrap(52), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTest::keyClicks(entry(e, 52), QStringLiteral("x").repeated(int(LongWordForTest)));
        QCOMPARE(wrap(52), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QTest::keyClicks(entry(e, 52), QStringLiteral("x"));
        QCOMPARE(wrap(52), QTextOption::WrapAnywhere);

        const std::optional<Record> values = update(e, d);
        QVERIFY(values);
        QCOMPARE((*values)[54], value);
        QCOMPARE((*values)[52], QStringLiteral("日記 ") + QStringLiteral("x").repeated(int(LongWordForTest) + 1));
    }

    // The entry the editor opens in holds a long value too: the first key typed goes
    // into the whole value, not into the beginning it shows.
    void typingAtOnceIntoALongFirstEntryKeepsTheValue()
    {
        Desk d;
        Record start = numbered();
        const QString value = QStringLiteral("山田").repeated(5000) + QStringLiteral("end");
        start[1] = value;
        Form2 e(d.services(), start, d.update());
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QCOMPARE(QApplication::focusWidget(), entry(e, 1));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        const std::optional<Record> values = update(e, d);
        QVERIFY(values);
        QCOMPARE((*values)[1], QStringLiteral("x") + value);
    }

    // However long, a value is taken as its entry takes a short one: line ends, separators
    // and spaces alike.
    void longValuesAreTakenAsShortOnes_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("entry") << 44;
        QTest::newRow("multi-line entry") << 54;
    }
    void longValuesAreTakenAsShortOnes()
    {
        QFETCH(int, slot);
        const QString piece = QStringLiteral("a\r\nb\rc\u2028d\u2029e\u00A0f\tg\n山");
        const auto taken = [&](const QString &value) {
            Desk d;
            Record start = numbered();
            start[slot] = value;
            Form2 e(d.services(), start, d.update());
            return update(e, d).value_or(Record())[slot];
        };
        // Not handed on at all, both would be empty alike.
        const QString once = taken(piece);
        QVERIFY(!once.isEmpty());
        const int times = 20000;
        QCOMPARE(taken(piece.repeated(times)), once.repeated(times));
    }
};

QTEST_MAIN(TestForm2)
#include "test_form2.moc"
