// The entries for values of any length: whatever the user does, each ends with the value,
// the cursor and the clipboard a QLineEdit or QPlainTextEdit holding the whole value ends
// with, while it lays out only a stretch of it.
#include "toolkit/longlineedit.h"
#include "toolkit/longtextedit.h"
#include "toolkit/oneline.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <functional>

using namespace mq;

namespace {

// A value with every position telling where it is: no two stretches of it alike.
QString longValue(qsizetype length)
{
    // Each chunk holds its index, a kanji, a half-width katakana, a letter and a space;
    // longValue(20) is chunks 0 to 3 of five characters each, "0山ｱa 1山ｱa 2山ｱa 3山ｱa ".
    QString v;
    for (int i = 0; v.size() < length; ++i)
        v += QStringLiteral("%1山ｱa ").arg(i);
    // The loop may run past length by part of a chunk, so first() cuts the value to exactly
    // length; a length of 0 gives an empty value.
    return v.first(length);
}

// One step of a script: a key, a paste, or typed text.
struct Step
{
    // play() presses only the first key combination of this sequence.
    QKeySequence keys;
    QString typed;
    QString copied; // put on the clipboard by another program
};

using Script = QList<Step>;

// A standard key resolves to the platform's binding for it, such as Ctrl+A for SelectAll on most
// platforms.
Step key(QKeySequence::StandardKey k)
{
    return {QKeySequence(k), {}, {}};
}
Step key(int k)
{
    return {QKeySequence(k), {}, {}};
}
Step typed(const QString &t)
{
    return {{}, t, {}};
}
Step copiedElsewhere(const QString &t)
{
    return {{}, {}, t};
}
// QList's count-and-value constructor fills the script with times copies of s.
Script repeat(const Step &s, int times)
{
    return Script(times, s);
}

// Fields are tried in order, clipboard text, then typed text, then the key, so a step with several
// fields set acts only on the first that is not empty.
void play(QWidget *e, const Step &step)
{
    if (!step.copied.isEmpty()) {
        // The clipboard is set directly, not through e, as if another program had copied.
        QGuiApplication::clipboard()->setText(step.copied);
        return;
    }
    if (!step.typed.isEmpty()) {
        QTest::keyClicks(e, step.typed);
        return;
    }
    // A key combination carries both the key and its modifiers, which keyClick needs separately.
    const QKeyCombination k = step.keys[0];
    QTest::keyClick(e, k.key(), k.keyboardModifiers());
}

// The character at the left edge of what e shows.
int leftmost(QLineEdit *e)
{
    // Builds the style option the line edit paints with, so the contents rectangle matches what
    // the style actually gives the text.
    QStyleOptionFrame option;
    option.initFrom(e);
    const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
    // One pixel inside the left edge, at mid-height, finds the first visible character, which
    // moves as the view scrolls.
    return e->cursorPositionAt(QPoint(room.left() + 1, room.center().y()));
}

// What a script leaves: the value with a marker typed where the cursor ended, the
// clipboard, and the most the entry laid out at once on the way.
struct Outcome
{
    // The whole value with the marker '|' typed where the cursor ended.
    QString value;
    QString clipboard;
    // The most characters the entry had laid out after any one step.
    qsizetype widest = 0;
};

// value and laidOut are passed in as callbacks so the same player serves the entry and the plain
// QLineEdit or QPlainTextEdit it is compared with.
Outcome playOn(QWidget *e, const Script &script, const std::function<QString()> &value,
               const std::function<qsizetype()> &laidOut)
{
    Outcome o;
    // A known starting clipboard means a script that never copies still ends with a clipboard the
    // two runs can compare.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    e->setFocus();
    for (const Step &step : script) {
        play(e, step);
        // Sampled after every step, so a stretch that grows only for a moment is still caught.
        o.widest = std::max(o.widest, laidOut());
    }
    // The clipboard is read before the marker is typed, so the marker cannot change it.
    o.clipboard = QGuiApplication::clipboard()->text();
    QTest::keyClicks(e, QStringLiteral("|"));
    o.value = value();
    return o;
}

} // namespace

class TestLongEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each script is played on the entry and on a QLineEdit with the whole value; both
    // end with the same value and clipboard, and the cursor in the same place (a marker
    // typed at the end shows where). The entry lays out a stretch only, except where a
    // script leaves a long selection that is then changed a character at a time.
    void editsLikeAWholeLine_data()
    {
        // stretchOnly is false only for scripts that leave a long selection which is then changed
        // a character at a time.
        QTest::addColumn<int>("length");
        QTest::addColumn<Script>("script");
        QTest::addColumn<bool>("stretchOnly");
        const int n = 8000;
        QTest::newRow("type at the start") << n << Script{typed(QStringLiteral("abc"))} << true;
        QTest::newRow("End, type") << n << Script{key(Qt::Key_End), typed(QStringLiteral("xyz"))} << true;
        QTest::newRow("End, Backspace") << n << Script{key(Qt::Key_End), key(Qt::Key_Backspace)} << true;
        QTest::newRow("End, Home, Delete") << n << Script{key(Qt::Key_End), key(Qt::Key_Home), key(Qt::Key_Delete)} << true;
        // 900 presses of Right carry the cursor well past the first stretch while laidOut must
        // stay under 3000.
        QTest::newRow("right across stretches")
            << n << repeat(key(Qt::Key_Right), 900) + Script{typed(QStringLiteral("r"))} << true;
        QTest::newRow("left from the end")
            << n << Script{key(Qt::Key_End)} + repeat(key(Qt::Key_Left), 900) << true;
        QTest::newRow("type across stretches")
            << n << Script{typed(QStringLiteral("0123456789").repeated(100))} << true;
        QTest::newRow("select all, copy") << n << Script{key(QKeySequence::SelectAll), key(QKeySequence::Copy)} << true;
        QTest::newRow("select all, type") << n << Script{key(QKeySequence::SelectAll), typed(QStringLiteral("new"))} << true;
        QTest::newRow("select all, Delete") << n << Script{key(QKeySequence::SelectAll), key(Qt::Key_Delete)} << true;
        QTest::newRow("select all, cut, paste twice")
            << n << Script{key(QKeySequence::SelectAll), key(QKeySequence::Cut), key(QKeySequence::Paste), key(QKeySequence::Paste)}
            << true;
        QTest::newRow("select all, Left, type")
            << n << Script{key(QKeySequence::SelectAll), key(Qt::Key_Left), typed(QStringLiteral("L"))} << true;
        QTest::newRow("select all, Right, type")
            << n << Script{key(QKeySequence::SelectAll), key(Qt::Key_Right), typed(QStringLiteral("R"))} << true;
        QTest::newRow("Shift+End, copy, Delete")
            << n
            << repeat(key(Qt::Key_Right), 30)
                + Script{key(QKeySequence::SelectEndOfLine), key(QKeySequence::Copy), key(Qt::Key_Delete)}
            << true;
        QTest::newRow("End, Shift+Home, cut")
            << n
            << Script{key(Qt::Key_End)} + repeat(key(Qt::Key_Left), 30)
                + Script{key(QKeySequence::SelectStartOfLine), key(QKeySequence::Cut)}
            << true;
        QTest::newRow("Shift+End, Shift+Left, copy")
            << n
            << Script{key(QKeySequence::SelectEndOfLine), key(QKeySequence::SelectPreviousChar),
                      key(QKeySequence::SelectPreviousChar), key(QKeySequence::Copy), typed(QStringLiteral("t"))}
            << true;
        // Selecting to the end and back one word leaves a selection of almost the whole 8000
        // characters, so the entry may lay it out whole.
        QTest::newRow("Shift+End, a word back, copy")
            << n
            << Script{key(QKeySequence::SelectEndOfLine), key(QKeySequence::SelectPreviousWord), key(QKeySequence::Copy)}
            << false;
        // Pressing Shift or Control alone must keep the selection, so the copy takes the whole
        // value.
        QTest::newRow("select all, modifiers alone, copy")
            << n << Script{key(QKeySequence::SelectAll), key(Qt::Key_Shift), key(Qt::Key_Control), key(QKeySequence::Copy)}
            << true;
        // A 20-character value is replaced by a paste of 8000 from another program, then copied
        // and pasted twice more, ending at 16000.
        QTest::newRow("short value, select all, paste long")
            << 20 << Script{key(QKeySequence::SelectAll), copiedElsewhere(longValue(n)), key(QKeySequence::Paste), key(QKeySequence::SelectAll),
                            key(QKeySequence::Copy), key(QKeySequence::Paste), key(QKeySequence::Paste)}
            << true;
    }
    void editsLikeAWholeLine()
    {
        QFETCH(int, length);
        QFETCH(Script, script);
        QFETCH(bool, stretchOnly);
        const QString value = longValue(length);
        QWidget window;
        auto *entry = new LongLineEdit(&window);
        auto *whole = new QLineEdit(&window);
        for (QLineEdit *e : {static_cast<QLineEdit *>(entry), whole}) {
            // Lifting QLineEdit's default limit of 32767 characters keeps either entry from
            // cutting the longer results.
            e->setMaxLength(std::numeric_limits<int>::max());
            e->resize(200, 24);
            keepOneLine(e);
        }
        // Placed below the entry so the two do not overlap in the window.
        whole->move(0, 30);
        entry->setValue(value);
        whole->setText(value);
        // setText leaves the cursor at the end; moving it to 0 puts both entries' cursors at the
        // start before the script runs.
        whole->setCursorPosition(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const Outcome got = playOn(entry, script, [&] { return entry->value(); }, [&] { return entry->laidOut(); });
        // The plain QLineEdit's layout is not measured, so its laidOut always reports 0.
        const Outcome expected = playOn(whole, script, [&] { return whole->text(); }, [] { return qsizetype(0); });
        // The sizes are compared first, so a length mismatch fails with a short message before the
        // long strings are compared.
        QCOMPARE(got.value.size(), expected.value.size());
        QCOMPARE(got.value, expected.value);
        QCOMPARE(got.clipboard, expected.clipboard);
        if (stretchOnly)
            QVERIFY2(got.widest < 3000, qPrintable(QString::number(got.widest)));
    }

    // The text in view stays put as the stretch moves under it: moving the cursor across
    // it scrolls the view as a QLineEdit with the whole value scrolls.
    void viewMovesAsAWholeLine_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("fromEnd");
        QTest::newRow("right") << int(Qt::Key_Right) << false;
        QTest::newRow("left") << int(Qt::Key_Left) << true;
    }
    void viewMovesAsAWholeLine()
    {
        QFETCH(int, key);
        QFETCH(bool, fromEnd);
        const QString value = longValue(8000);
        QWidget window;
        auto *entry = new LongLineEdit(&window);
        auto *whole = new QLineEdit(&window);
        whole->setMaxLength(std::numeric_limits<int>::max());
        entry->resize(200, 24);
        whole->resize(200, 24);
        whole->move(0, 30);
        entry->setValue(value);
        whole->setText(value);
        whole->setCursorPosition(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // For the left row both start from the end; grab() forces layout and painting so each
        // entry has scrolled before the first step.
        for (QLineEdit *e : {static_cast<QLineEdit *>(entry), whole}) {
            if (fromEnd)
                QTest::keyClick(e, Qt::Key_End);
            e->grab();
        }
        // The character at pixel x on the entry's vertical middle.
        const auto shownAt = [](QLineEdit *e, int x) {
            return e->cursorPositionAt(QPoint(x, e->height() / 2));
        };
        for (int step = 0; step < 600; ++step) {
            QTest::keyClick(entry, Qt::Key(key));
            QTest::keyClick(whole, Qt::Key(key));
            entry->grab();
            whole->grab();
            // The same characters at the left edge and in the middle, give or take the
            // width of one.
            const QString a = entry->text().mid(leftmost(entry), 6);
            const QString b = whole->text().mid(leftmost(whole), 6);
            // Allows an offset of one character either way: the first four match, or they match
            // with either side shifted by one.
            QVERIFY2(a.first(4) == b.first(4) || a.sliced(1, 4) == b.first(4) || a.first(4) == b.sliced(1, 4),
                     qPrintable(QStringLiteral("step %1: %2 / %3").arg(step).arg(a, b)));
            // At x 100 both entries show a character or both show the empty space past the end of
            // the text.
            QCOMPARE(entry->text().mid(shownAt(entry, 100), 1).isEmpty(), whole->text().mid(shownAt(whole, 100), 1).isEmpty());
        }
        QVERIFY(entry->laidOut() < 3000);
    }

    // A text put in from outside is the new value; a screen reader gets the whole value.
    void textFromOutsideIsTheValue()
    {
        LongLineEdit entry;
        entry.resize(200, 24);
        entry.setValue(longValue(20000));
        QVERIFY(entry.laidOut() < 3000);
        // setText from outside replaces the entire value, not only the stretch on show.
        entry.setText(QStringLiteral("short"));
        QCOMPARE(entry.value(), QStringLiteral("short"));
        entry.setText(longValue(30000));
        // After a 30000-character setText and End the value must still be complete and the layout
        // stay bounded.
        QTest::keyClick(&entry, Qt::Key_End);
        QCOMPARE(entry.value(), longValue(30000));
        QVERIFY(entry.laidOut() < 3000);
    }

    // A paste over the whole value, which QLineEdit's own history cannot hold, is undone
    // whole: the value comes back as it was.
    void aPasteOverAllIsUndoneWhole()
    {
        const QString value = longValue(20000);
        LongLineEdit entry;
        entry.resize(200, 24);
        keepOneLine(&entry);
        entry.setValue(value);
        // 1000 lines of "pasted" with line breaks, 7000 characters; the expected value shows each
        // line break turned into a space.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted\n").repeated(1000));
        // Typing q first gives undo an earlier state to return to; the value is then "q" plus the
        // long value.
        QTest::keyClicks(&entry, QStringLiteral("q"));
        QTest::keyClick(&entry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&entry, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(entry.value(), QStringLiteral("pasted ").repeated(1000));
        QVERIFY(entry.laidOut() < 3000);
        // Undo must bring back the whole earlier value, and the marker landing before the q shows
        // the cursor returns to the start.
        QTest::keyClick(&entry, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entry.value(), QStringLiteral("q") + value);
        QTest::keyClicks(&entry, QStringLiteral("|"));
        QCOMPARE(entry.value(), QStringLiteral("|q") + value);
    }

    // What an input method commits replaces the whole selection, and a composition stays
    // where it is being typed until it is committed.
    void anInputMethodReplacesTheWholeSelection()
    {
        const QString value = longValue(8000);
        LongLineEdit entry;
        entry.resize(200, 24);
        entry.setValue(value);
        QTest::keyClick(&entry, Qt::Key_A, Qt::ControlModifier);
        // A composition with no attributes; it must not yet replace the selection made by Ctrl+A.
        QInputMethodEvent composing(QStringLiteral("かん"), {});
        QApplication::sendEvent(&entry, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("漢"));
        // The commit replaces the whole selected 8000 characters with one character.
        QApplication::sendEvent(&entry, &committed);
        QCOMPARE(entry.value(), QStringLiteral("漢"));

        entry.setValue(value);
        QTest::keyClick(&entry, Qt::Key_End);
        // 300 compositions at the end, each one longer than the last, must stay where they are
        // typed and leave the value unchanged until the commit.
        for (int i = 0; i < 300; ++i) {
            QInputMethodEvent more(QStringLiteral("じ").repeated(i + 1), {});
            QApplication::sendEvent(&entry, &more);
        }
        QInputMethodEvent done;
        done.setCommitString(QStringLiteral("字"));
        QApplication::sendEvent(&entry, &done);
        // The commit appends one character; no trace of the composition remains.
        QCOMPARE(entry.value(), value + QStringLiteral("字"));
    }

    // The context menu acts on the whole value too.
    void theMenuCopiesTheWholeValue()
    {
        const QString value = longValue(8000);
        LongLineEdit entry;
        entry.resize(200, 24);
        entry.setValue(value);
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        QTest::keyClick(&entry, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        bool found = false;
        // The context menu runs its own event loop inside sendEvent; a zero-delay timer fires
        // inside that loop, finds the open popup, triggers Copy and closes the menu.
        QTimer::singleShot(0, &entry, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                if (a->text().startsWith(QLineEdit::tr("&Copy"))) {
                    found = true;
                    a->trigger();
                }
            menu->close();
        });
        QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(5, 5), entry.mapToGlobal(QPoint(5, 5)));
        // Returns only after the menu closes, so found and the clipboard are final by the next
        // line.
        QApplication::sendEvent(&entry, &press);
        QVERIFY(found);
        QCOMPARE(QGuiApplication::clipboard()->text(), value);
    }

    // The same for the multi-line entry, with a value of long paragraphs and short ones.
    void multiLineEditsLikeAWholeText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<Script>("script");
        QTest::addColumn<bool>("stretchOnly");
        const QString one = longValue(8000);
        // Mixes CRLF, LF, an empty paragraph, a lone CR and U+2028 between long stretches, so
        // every kind of line break is crossed.
        const QString mixed = longValue(3000) + QStringLiteral("\r\n短い\n\n") + longValue(3000) + QStringLiteral("\rend\u2028")
            + longValue(3000);
        // Each row's name starts with the kind of value it edits.
        for (const auto &[name, value] : {std::pair{"one paragraph", one}, std::pair{"paragraphs", mixed}}) {
            const QByteArray v(name);
            QTest::newRow(v + ", type at the start") << value << Script{typed(QStringLiteral("abc"))} << true;
            QTest::newRow(v + ", Ctrl+End, type, Return")
                << value << Script{key(QKeySequence::MoveToEndOfDocument), typed(QStringLiteral("xyz")), key(Qt::Key_Return)} << true;
            QTest::newRow(v + ", Ctrl+End, Ctrl+Home, Delete")
                << value << Script{key(QKeySequence::MoveToEndOfDocument), key(QKeySequence::MoveToStartOfDocument), key(Qt::Key_Delete)}
                << true;
            QTest::newRow(v + ", right across stretches")
                << value << repeat(key(Qt::Key_Right), 1500) + Script{typed(QStringLiteral("r"))} << true;
            // 120 presses of Down cross paragraphs and long wrapped lines.
            QTest::newRow(v + ", down across stretches")
                << value << repeat(key(Qt::Key_Down), 120) + Script{typed(QStringLiteral("d"))} << true;
            QTest::newRow(v + ", left from the end")
                << value << Script{key(QKeySequence::MoveToEndOfDocument)} + repeat(key(Qt::Key_Left), 1500) << true;
            QTest::newRow(v + ", select all, copy") << value << Script{key(QKeySequence::SelectAll), key(QKeySequence::Copy)} << true;
            QTest::newRow(v + ", select all, type") << value << Script{key(QKeySequence::SelectAll), typed(QStringLiteral("new"))} << true;
            QTest::newRow(v + ", select all, Return") << value << Script{key(QKeySequence::SelectAll), key(Qt::Key_Return)} << true;
            QTest::newRow(v + ", select all, cut, paste twice")
                << value
                << Script{key(QKeySequence::SelectAll), key(QKeySequence::Cut), key(QKeySequence::Paste), key(QKeySequence::Paste)}
                << true;
            QTest::newRow(v + ", select all, Left, type")
                << value << Script{key(QKeySequence::SelectAll), key(Qt::Key_Left), typed(QStringLiteral("L"))} << true;
            QTest::newRow(v + ", select all, Right, type")
                << value << Script{key(QKeySequence::SelectAll), key(Qt::Key_Right), typed(QStringLiteral("R"))} << true;
            QTest::newRow(v + ", Ctrl+Shift+End, copy, Delete")
                << value
                << repeat(key(Qt::Key_Right), 30)
                    + Script{key(QKeySequence::SelectEndOfDocument), key(QKeySequence::Copy), key(Qt::Key_Delete)}
                << true;
            QTest::newRow(v + ", Ctrl+End, Ctrl+Shift+Home, cut")
                << value
                << Script{key(QKeySequence::MoveToEndOfDocument)} + repeat(key(Qt::Key_Left), 30)
                    + Script{key(QKeySequence::SelectStartOfDocument), key(QKeySequence::Cut)}
                << true;
            QTest::newRow(v + ", Ctrl+Shift+End, Shift+Left, copy")
                << value
                << Script{key(QKeySequence::SelectEndOfDocument), key(QKeySequence::SelectPreviousChar),
                          key(QKeySequence::SelectPreviousChar), key(QKeySequence::Copy), typed(QStringLiteral("t"))}
                << true;
            // Selecting to the end and one line up leaves almost the whole value selected, so the
            // entry may lay it out whole.
            QTest::newRow(v + ", Ctrl+Shift+End, a line up, copy")
                << value << Script{key(QKeySequence::SelectEndOfDocument), key(QKeySequence::SelectPreviousLine), key(QKeySequence::Copy)}
                << false;
            // Pastes each long value into a 5-character one, then copies it all and pastes twice.
            QTest::newRow(v + ", paste long into a short value")
                << QStringLiteral("short")
                << Script{copiedElsewhere(value), key(QKeySequence::MoveToEndOfDocument), key(QKeySequence::Paste),
                          key(QKeySequence::SelectAll), key(QKeySequence::Copy), key(QKeySequence::Paste), key(QKeySequence::Paste)}
                << true;
        }
    }
    void multiLineEditsLikeAWholeText()
    {
        QFETCH(QString, value);
        QFETCH(Script, script);
        QFETCH(bool, stretchOnly);
        QWidget window;
        auto *entry = new LongTextEdit(&window);
        auto *whole = new QPlainTextEdit(&window);
        for (QPlainTextEdit *e : {static_cast<QPlainTextEdit *>(entry), whole}) {
            e->resize(200, 80);
            // Applied to both entries so Tab moves focus in both instead of typing a tab.
            e->setTabChangesFocus(true);
        }
        whole->move(0, 90);
        entry->setValue(value);
        whole->setPlainText(value);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Compared as the user gets them: each paragraph or line break a LF.
        const auto asValue = [](QString text) {
            // QPlainTextEdit keeps U+2029 between paragraphs and U+2028 for line breaks inside
            // one; both become LF here.
            return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
        };
        Outcome got = playOn(entry, script, [&] { return entry->value(); }, [&] { return entry->laidOut(); });
        // toRawText keeps the separators as they are, so asValue alone decides how each one is
        // compared.
        Outcome expected = playOn(whole, script, [&] { return asValue(whole->document()->toRawText()); }, [] { return qsizetype(0); });
        // Clipboards are mapped on both sides, as text copied from QPlainTextEdit can carry the
        // same separators.
        got.clipboard = asValue(got.clipboard);
        expected.clipboard = asValue(expected.clipboard);
        QCOMPARE(got.value.size(), expected.value.size());
        QCOMPARE(got.value, expected.value);
        QCOMPARE(got.clipboard, expected.clipboard);
        if (stretchOnly)
            QVERIFY2(got.widest < 6000, qPrintable(QString::number(got.widest)));
    }
};

// QTEST_MAIN creates the QApplication these widget and clipboard tests need.
QTEST_MAIN(TestLongEdits)
#include "test_longedits.moc"
