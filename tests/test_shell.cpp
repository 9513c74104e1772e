#include "app/shell.h"
#include "app/startup.h"
#include "profile/profilefile.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include "fakedesktop.h"
#include "sampleprofile.h"
#include "slotcontrols.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace mq;

namespace {

// The one top-level window of that name, or null.
QWidget *window(const QString &name)
{
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name) {
            if (found)
                return nullptr;
            found = w;
        }
    return found;
}

int windowsNamed(const QString &name)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == name;
    return n;
}

void click(QWidget *w, const char *name)
{
    w->findChild<QPushButton *>(QString::fromUtf8(name))->click();
}

bool centred(QWidget *w)
{
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    return (w->frameGeometry().center() - centre).manhattanLength() <= 2;
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Each test ends with the windows it opened gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(windowsNamed(QStringLiteral("Form2")) + windowsNamed(QStringLiteral("Form3")), 0);
    }

    // 内容変更 and ヘルプ show one window each, centred; asked again while it is open, the
    // same window comes to the front where the user left it; once closed, a fresh one.
    void oneWindowEach_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("editor") << "Command1" << "Form2";
        QTest::newRow("help") << "btnHelp" << "Form3";
    }
    void oneWindowEach()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        FakeDesktop d;
        Shell shell(d.services());
        shell.palette().show();
        const QByteArray b = button.toUtf8();

        click(&shell.palette(), b.constData());
        QPointer<QWidget> first = window(name);
        QVERIFY(first && first->isVisible());
        QVERIFY(!first->parentWidget());
        QVERIFY(centred(first));
        first->move(5, 5);
        click(&shell.palette(), b.constData());
        QCOMPARE(window(name), first.data());
        QCOMPARE(first->pos(), QPoint(5, 5));

        first->close();
        QTRY_VERIFY(!first);
        QCOMPARE(windowsNamed(name), 0);
        click(&shell.palette(), b.constData());
        QVERIFY(window(name));
        QVERIFY(window(name)->isVisible());
        QVERIFY(centred(window(name)));
        QVERIFY(d.messages.isEmpty());
    }

    // The editor opens on the palette's values as they are; text typed there stays while
    // it is open, and is gone once it was closed.
    void theEditorStartsFromThePalette()
    {
        FakeDesktop d;
        Shell shell(d.services());
        shell.profile().setRecord(numbered());
        QCOMPARE(shell.palette().values(), numbered());
        click(&shell.palette(), "Command1");
        QWidget *editor = window(QStringLiteral("Form2"));
        QCOMPARE(entry<QLineEdit>(*editor, 1)->text(), QStringLiteral("p1"));
        entry<QLineEdit>(*editor, 1)->setText(QStringLiteral("typed"));
        click(&shell.palette(), "Command1");
        QCOMPARE(entry<QLineEdit>(*window(QStringLiteral("Form2")), 1)->text(), QStringLiteral("typed"));

        QPointer<QWidget> gone = editor;
        click(editor, "btnキャンセル");
        QTRY_VERIFY(!gone);
        Record changed = shell.profile().record();
        changed[1] = QStringLiteral("changed");
        shell.profile().setRecord(changed);
        click(&shell.palette(), "Command1");
        QCOMPARE(entry<QLineEdit>(*window(QStringLiteral("Form2")), 1)->text(), QStringLiteral("changed"));
        QCOMPARE(shell.palette().values()[2], QStringLiteral("p2"));
        window(QStringLiteral("Form2"))->close();
    }

    // The update reaches the palette and the file, and the palette keeps the new values
    // even when the save fails.
    void theUpdateReachesThePalette_data()
    {
        QTest::addColumn<bool>("saves");
        QTest::newRow("saved") << true;
        QTest::newRow("save fails") << false;
    }
    void theUpdateReachesThePalette()
    {
        QFETCH(bool, saves);
        FakeDesktop d;
        if (!saves)
            QVERIFY(QDir(d.dir.path()).mkdir(QStringLiteral("NAME.txt")));
        Shell shell(d.services());
        shell.profile().setRecord(sample::values());
        click(&shell.palette(), "Command1");
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        entry<QLineEdit>(*editor, 44)->setText(QStringLiteral("wished-id"));
        click(editor, "btn内容更新");

        Record expected = sample::values();
        expected[44] = QStringLiteral("wished-id");
        QCOMPARE(shell.palette().values(), expected);
        QCOMPARE(d.messages.size(), saves ? 0 : 1);
        if (saves) {
            QTRY_VERIFY(!editor);
            QVERIFY(readBytes(d.namePath()).contains("wished-id"));
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(editor && editor->isVisible());
            editor->close();
        }
    }

    // The program's own data folder is made at the first save, for its owner only.
    void theFirstSaveMakesTheDataFolder()
    {
        FakeDesktop d;
        Services s = d.services();
        s.profilePath = d.dir.filePath(QStringLiteral("share/mq/NAME.txt"));
        s.ownProfileFolder = true;
        Shell shell(s);
        click(&shell.palette(), "Command1");
        QVERIFY(!QFileInfo::exists(d.dir.filePath(QStringLiteral("share"))));
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        click(editor, "btn内容更新");
        QVERIFY(d.messages.isEmpty());
        QTRY_VERIFY(!editor);
        QCOMPARE(QFileInfo(d.dir.filePath(QStringLiteral("share/mq"))).permissions() & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                     | QFile::ExeUser);
        QVERIFY(QFileInfo(s.profilePath).isFile());
    }

    // Any other folder must be there: a missing one is reported, not made.
    void aNamedProfileInAMissingFolderIsReported()
    {
        FakeDesktop d;
        Services s = d.services();
        s.profilePath = d.dir.filePath(QStringLiteral("gone/NAME.txt"));
        Shell shell(s);
        click(&shell.palette(), "Command1");
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        click(editor, "btn内容更新");
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages[0].endsWith(QStringLiteral("【エラーコード＝75】")));
        QVERIFY(!QFileInfo::exists(d.dir.filePath(QStringLiteral("gone"))));
        editor->close();
    }

    // NAME.txt changed by another program under an open editor: the palette, which shows
    // what is on disk, follows; the editor keeps what was typed; its first 内容更新 is held
    // back with a word and changes neither the file nor the palette; the second replaces.
    void aFileChangedUnderTheEditor()
    {
        FakeDesktop d;
        const Services s = d.services();
        writeBytes(d.namePath(), sample::file());
        Shell shell(s);
        loadForm1(shell.palette(), shell.profile(), s);
        QCOMPARE(shell.palette().values(), sample::values());
        click(&shell.palette(), "Command1");
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        entry<QLineEdit>(*editor, 44)->setText(QStringLiteral("wished-id"));

        Record other = sample::values();
        other[43] = QStringLiteral("hana");
        writeProfile(d.namePath(), other);
        const QByteArray otherFile = readBytes(d.namePath());
        QTRY_COMPARE(shell.palette().values(), other);
        QCOMPARE(entry<QLineEdit>(*editor, 44)->text(), QStringLiteral("wished-id"));
        QCOMPARE(entry<QLineEdit>(*editor, 43)->text(), sample::values()[43]);

        click(editor, "btn内容更新");
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages[0].endsWith(QStringLiteral("【エラーコード＝1005】")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(entry<QLineEdit>(*editor, 44)->text(), QStringLiteral("wished-id"));
        QCOMPARE(readBytes(d.namePath()), otherFile);
        QCOMPARE(shell.palette().values(), other);

        click(editor, "btn内容更新");
        QCOMPARE(d.messages.size(), 1);
        QTRY_VERIFY(!editor);
        Record expected = sample::values();
        expected[44] = QStringLiteral("wished-id");
        QCOMPARE(shell.palette().values(), expected);
        QVERIFY(readBytes(d.namePath()).contains("wished-id"));
        // The program's own save is not taken for another program's change.
        shell.followProfile();
        QCOMPARE(shell.palette().values(), expected);
    }

    // Values whose save failed are the user's, not on disk: a change on disk leaves them
    // shown until they are saved; from then on the palette follows the disk again.
    void unsavedValuesStayUntilSaved()
    {
        FakeDesktop d;
        const Services s = d.services();
        writeBytes(d.namePath(), sample::file());
        Shell shell(s);
        loadForm1(shell.palette(), shell.profile(), s);
        click(&shell.palette(), "Command1");
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        entry<QLineEdit>(*editor, 44)->setText(QStringLiteral("wished-id😀"));
        click(editor, "btn内容更新");
        QCOMPARE(d.messages.size(), 1); // the emoji cannot be saved
        const Record unsaved = shell.palette().values();
        QCOMPARE(unsaved[44], QStringLiteral("wished-id😀"));

        Record other = sample::values();
        other[43] = QStringLiteral("hana");
        writeProfile(d.namePath(), other);
        shell.followProfile();
        QCOMPARE(shell.palette().values(), unsaved);

        entry<QLineEdit>(*editor, 44)->setText(QStringLiteral("wished-id"));
        click(editor, "btn内容更新"); // the file changed since it was read: asked first
        QCOMPARE(d.messages.size(), 2);
        QCOMPARE(shell.palette().values(), unsaved);
        click(editor, "btn内容更新");
        QCOMPARE(d.messages.size(), 2);
        QTRY_VERIFY(!editor);
        QCOMPARE(shell.palette().values()[44], QStringLiteral("wished-id"));

        writeProfile(d.namePath(), other);
        QTRY_COMPARE(shell.palette().values(), other);
        QCOMPARE(d.messages.size(), 2);
    }

    // A file that cannot be read whole just now (caught half written, gone, replaced by
    // something else) leaves the palette as it is, unannounced; once it can be read again
    // the palette shows it.
    void whatCannotBeReadLeavesThePalette_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("cut short") << "cut short";
        QTest::newRow("empty") << "empty";
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("too large") << "too large";
    }
    void whatCannotBeReadLeavesThePalette()
    {
        QFETCH(QString, fault);
        FakeDesktop d;
        const Services s = d.services();
        const QString path = d.namePath();
        writeBytes(path, sample::file());
        Shell shell(s);
        loadForm1(shell.palette(), shell.profile(), s);
        QCOMPARE(shell.palette().values(), sample::values());

        if (fault == QLatin1String("cut short"))
            writeBytes(path, sample::file().left(sample::file().size() / 2));
        else if (fault == QLatin1String("empty"))
            writeBytes(path, QByteArray());
        else if (fault == QLatin1String("deleted"))
            QVERIFY(QFile::remove(path));
        else if (fault == QLatin1String("folder"))
            QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        else if (fault == QLatin1String("too large"))
            writeBytes(path, sample::file() + QByteArray(MaxProfileBytes, 'x'));
        shell.followProfile();
        QCOMPARE(shell.palette().values(), sample::values());
        QVERIFY(d.messages.isEmpty());

        if (fault == QLatin1String("folder"))
            QVERIFY(QDir().rmdir(path));
        if (fault == QLatin1String("too large")) // which the program's save would keep
            QVERIFY(QFile::remove(path));
        Record other = sample::values();
        other[43] = QStringLiteral("hana");
        writeProfile(path, other);
        QTRY_COMPARE(shell.palette().values(), other);
        QVERIFY(d.messages.isEmpty());
    }

    // When start-up stopped before the profile was read (no browser), the palette shows
    // its design texts, not the file, and a change on disk does not fill it; once saved,
    // it shows the file and follows it.
    void thePaletteFollowsOnlyAFileItShows()
    {
        FakeDesktop d;
        Services s = d.services();
        s.openUrl = [](const QUrl &) { return false; };
        writeBytes(d.namePath(), sample::file());
        Shell shell(s);
        loadForm1(shell.palette(), shell.profile(), s);
        QCOMPARE(d.messages.size(), 1);
        const Record design = shell.palette().values();
        QVERIFY(design != sample::values());

        Record other = sample::values();
        other[43] = QStringLiteral("hana");
        writeProfile(d.namePath(), other);
        shell.followProfile();
        QCOMPARE(shell.palette().values(), design);

        click(&shell.palette(), "Command1");
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        entry<QLineEdit>(*editor, 44)->setText(QStringLiteral("wished-id"));
        click(editor, "btn内容更新");
        QTRY_VERIFY(!editor);
        QCOMPARE(shell.palette().values()[44], QStringLiteral("wished-id"));
        writeProfile(d.namePath(), other);
        QTRY_COMPARE(shell.palette().values(), other);
        QCOMPARE(d.messages.size(), 1);
    }

    // The program's own data folder, made by the first save, is watched from then on.
    void theFolderTheFirstSaveMadeIsWatched()
    {
        FakeDesktop d;
        Services s = d.services();
        s.profilePath = d.dir.filePath(QStringLiteral("share/mq/NAME.txt"));
        s.ownProfileFolder = true;
        Shell shell(s);
        loadForm1(shell.palette(), shell.profile(), s);
        const qsizetype reported = d.messages.size(); // that there is no NAME.txt yet
        click(&shell.palette(), "Command1");
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        click(editor, "btn内容更新");
        QTRY_VERIFY(!editor);
        QVERIFY(QFileInfo(s.profilePath).isFile());

        Record other = sample::values();
        other[43] = QStringLiteral("hana");
        writeProfile(s.profilePath, other);
        QTRY_COMPARE(shell.palette().values(), other);
        QCOMPARE(d.messages.size(), reported);
    }

    // A window asks by the callbacks it was made with, never by a signal of its own: what
    // fails on the way comes back to the handler that asked as a plain exception, reported
    // once by its trap, instead of crossing Qt's signal dispatch.
    void noWindowAsksBySignal()
    {
        for (const QMetaObject *window : {&Form1::staticMetaObject, &Form2::staticMetaObject, &Form3::staticMetaObject})
            for (int i = window->methodOffset(); i < window->methodCount(); ++i)
                QVERIFY2(window->method(i).methodType() != QMetaMethod::Signal,
                         qPrintable(QStringLiteral("%1::%2").arg(QLatin1String(window->className()),
                                                                 QLatin1String(window->method(i).methodSignature()))));
    }

    // A save that fails under the Shell is reported once, by the click, and goes no
    // further: the editor stays open with its entries, the palette shows the new values,
    // and they count as unsaved.
    void aFailedSaveIsReportedOnceByTheClick()
    {
        FakeDesktop d;
        QVERIFY(QDir(d.dir.path()).mkdir(QStringLiteral("NAME.txt")));
        Shell shell(d.services());
        click(&shell.palette(), "Command1");
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        entry<QLineEdit>(*editor, 44)->setText(QStringLiteral("wished-id"));
        click(editor, "btn内容更新");
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages[0].endsWith(QStringLiteral("【エラーコード＝75】")));
        QCOMPARE(shell.palette().values()[44], QStringLiteral("wished-id"));
        QCOMPARE(shell.profile().record(), shell.palette().values());
        QVERIFY(shell.profile().state().unsaved);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(entry<QLineEdit>(*editor, 44)->text(), QStringLiteral("wished-id"));
        editor->close();
    }

    void closingThePaletteClosesTheOthers()
    {
        FakeDesktop d;
        Shell shell(d.services());
        shell.palette().show();
        click(&shell.palette(), "Command1");
        click(&shell.palette(), "btnHelp");
        QPointer<QWidget> editor = window(QStringLiteral("Form2"));
        QPointer<QWidget> help = window(QStringLiteral("Form3"));
        QVERIFY(editor && help);
        shell.palette().close();
        QVERIFY(!editor);
        QVERIFY(!help);
        QVERIFY(d.messages.isEmpty());
    }

    void closingTheOthersKeepsThePalette()
    {
        FakeDesktop d;
        Shell shell(d.services());
        shell.palette().show();
        click(&shell.palette(), "Command1");
        click(&shell.palette(), "btnHelp");
        window(QStringLiteral("Form2"))->close();
        window(QStringLiteral("Form3"))->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(shell.palette().isVisible());
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
