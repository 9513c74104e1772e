// The editor under an input method that composes as IBus's and Fcitx5's do in Qt: what
// is being composed is shown in the focused entry as preedit, outside the entry's text,
// until the input method hands it over. IBus's module does so on QInputMethod::commit()
// and drops it on reset(); Fcitx5's does nothing on commit() and hands it over on
// reset(). Qt's offscreen platform has no input method that composes, so this one is
// built in, and plays either part.
#include "profile/profile.h"
#include "profile/profilefile.h"
#include "windows/form2.h"

#include "fakedesktop.h"
#include "slotcontrols.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QPushButton>
#include <QtPlugin>
#include <QtTest>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextplugin_p.h>

Q_DECLARE_METATYPE(mq::Record)

using namespace mq;

namespace {

class ComposingContext : public QPlatformInputContext
{
public:
    ComposingContext() { current = this; }
    ~ComposingContext() override { current = nullptr; }
    static inline ComposingContext *current = nullptr;

    bool isValid() const override { return true; }

    // Shows text as being composed in the focused entry, as a conversion not yet confirmed.
    void compose(const QString &text)
    {
        m_preedit = text;
        QInputMethodEvent event(text, {{QInputMethodEvent::Cursor, int(text.size()), 1}});
        send(&event);
    }
    bool composing() const { return !m_preedit.isEmpty(); }

    // Which module's part it plays.
    enum class Part { IBus, Fcitx5 };
    Part part = Part::IBus;

    void commit() override
    {
        if (part == Part::IBus)
            handOver();
    }
    void reset() override
    {
        if (part == Part::Fcitx5) {
            handOver();
            return;
        }
        if (m_preedit.isEmpty())
            return;
        // Dropped: the entry stops showing it.
        m_preedit.clear();
        QInputMethodEvent event;
        send(&event);
    }

private:
    void handOver()
    {
        if (m_preedit.isEmpty())
            return;
        QInputMethodEvent event;
        event.setCommitString(m_preedit);
        m_preedit.clear();
        send(&event);
    }
    static void send(QInputMethodEvent *event)
    {
        if (QObject *focus = QGuiApplication::focusObject())
            QCoreApplication::sendEvent(focus, event);
    }
    QString m_preedit;
};

} // namespace
Q_DECLARE_METATYPE(ComposingContext::Part)
namespace {

class ComposingPlugin : public QPlatformInputContextPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "composing.json")
public:
    QPlatformInputContext *create(const QString &key, const QStringList &) override
    {
        return key == QLatin1String("composing") ? new ComposingContext : nullptr;
    }
};

QPushButton *button(const QWidget &e, const QString &name)
{
    return e.findChild<QPushButton *>(name);
}

// Pressed as a screen reader presses it (the button comes up a moment later), or by
// click(): neither moves the focus.
void press(QPushButton *b, bool accessible)
{
    if (!accessible) {
        b->click();
        return;
    }
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
    QVERIFY(a && a->actionInterface());
    QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// The lines of a saved profile, as bytes.
QList<QByteArray> storedLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().split('\n');
}

} // namespace

class TestComposing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(ComposingContext::current, "the composing input method was not loaded"); }

    void updateKeepsWhatIsComposed_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QByteArray>("line"); // its line in NAME.txt, code page 932
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<ComposingContext::Part>("part");
        const QByteArray yamada("\x8E\x52\x93\x63\r"), kana("\xD4\xCF\xC0\xDE\r");
        for (auto [part, name] : {std::pair(ComposingContext::Part::IBus, "IBus"), std::pair(ComposingContext::Part::Fcitx5, "Fcitx5")}) {
            QTest::addRow("%s, 漢字 姓, clicked", name) << 1 << QStringLiteral("山田") << yamada << false << part;
            QTest::addRow("%s, ｶﾅ 姓, screen reader", name) << 10 << QStringLiteral("ﾔﾏﾀﾞ") << kana << true << part;
            QTest::addRow("%s, ｶﾅ 姓, clicked", name) << 10 << QStringLiteral("ﾔﾏﾀﾞ") << kana << false << part;
        }
    }
    void updateKeepsWhatIsComposed()
    {
        QFETCH(int, slot);
        QFETCH(QString, composed);
        QFETCH(QByteArray, line);
        QFETCH(bool, accessible);
        QFETCH(ComposingContext::Part, part);
        ComposingContext::current->part = part;
        FakeDesktop d;
        // Saved as the program saves it; what the palette is told, recorded.
        Profile profile(d.namePath(), false);
        QList<Record> told;
        profile.setShow([&](const Record &values) { told << values; });
        QPointer<Form2> e = new Form2(d.services(), Record(), [&profile, edit = profile.beginEdit()](const Record &entries) mutable {
            profile.update(edit, entries);
        });
        e->show();
        QVERIFY(QTest::qWaitForWindowActive(e));
        QLineEdit *entry = ::entry<QLineEdit>(*e, slot);
        entry->setFocus();
        QCOMPARE(QGuiApplication::focusObject(), entry);
        ComposingContext::current->compose(composed);
        QCOMPARE(entry->text(), QString()); // shown, not yet typed

        press(button(*e, QStringLiteral("btn内容更新")), accessible);
        QTRY_COMPARE(told.size(), qsizetype(1));
        QCOMPARE(told.first()[slot], composed);
        QVERIFY(!ComposingContext::current->composing());
        QVERIFY(d.messages.isEmpty());
        // The slot's line of NAME.txt: the first line is the file's own, then slot 0 on.
        const QList<QByteArray> lines = storedLines(d.namePath());
        QVERIFY(lines.size() > slot + 1);
        QCOMPARE(lines.at(slot + 1), line);
        QTRY_VERIFY(!e);
    }

    // クリア finishes the composition first: into its entry where that is not cleared,
    // and gone with the rest where it is.
    void clearEndsTheComposition_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("left");
        QTest::addColumn<ComposingContext::Part>("part");
        for (auto [part, name] : {std::pair(ComposingContext::Part::IBus, "IBus"), std::pair(ComposingContext::Part::Fcitx5, "Fcitx5")}) {
            QTest::addRow("%s, another group", name) << 1 << QStringLiteral("ﾔﾏﾀﾞ") << part;
            QTest::addRow("%s, its own group", name) << 0 << QString() << part;
        }
    }
    void clearEndsTheComposition()
    {
        QFETCH(int, group);
        QFETCH(QString, left);
        QFETCH(ComposingContext::Part, part);
        ComposingContext::current->part = part;
        FakeDesktop d;
        Form2 e(d.services(), Record(), {});
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QLineEdit *entry = ::entry<QLineEdit>(e, 10);
        entry->setFocus();
        ComposingContext::current->compose(QStringLiteral("ﾔﾏﾀﾞ"));
        press(button(e, QStringLiteral("Command1(%1)").arg(group)), true);
        QTRY_VERIFY(!ComposingContext::current->composing());
        QCOMPARE(entry->text(), left);
        QCOMPARE(QApplication::focusWidget(), entry);
    }
};

int main(int argc, char **argv)
{
    // The composing input method for the whole run, chosen as a user chooses one.
    qputenv("QT_IM_MODULE", "composing");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestComposing test;
    return QTest::qExec(&test, argc, argv);
}

Q_IMPORT_PLUGIN(ComposingPlugin)
#include "test_composing.moc"
