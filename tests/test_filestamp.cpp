#include "profile/failure.h"
#include "profile/filestamp.h"
#include "profile/profilefile.h"

#include "sampleprofile.h"

#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

using namespace mq;

Q_DECLARE_METATYPE(mq::FileStamp)

namespace {

// The sample's bytes with one letter changed: the same size, other content.
QByteArray sampleEdited()
{
    QByteArray b = sample::file();
    const qsizetype at = b.indexOf('@');
    b[at - 1] = b.at(at - 1) == 'x' ? 'y' : 'x';
    return b;
}

// The stamp the reader takes, whether or not the read succeeds.
FileStamp readStamp(const QString &path)
{
    FileStamp stamp;
    try {
        readProfile(path, [](int, const QString &) {}, &stamp);
    } catch (const Failure &) {
    }
    return stamp;
}

FileStamp writeStamp(const QString &path, const Record &values)
{
    FileStamp stamp;
    writeProfile(path, values, &stamp);
    return stamp;
}

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// As a sync tool does: another file written beside it and renamed over it.
void replaceByRename(const QString &path, const QByteArray &bytes)
{
    const QString beside = path + QStringLiteral(".sync");
    writeBytes(beside, bytes);
    QCOMPARE(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
}

const FileStamp absent{FileStamp::Kind::Absent, 0, {}};

// Whether the file at `path` is still in the state `seen`, as the program tells another
// program's edit: an Unknown state is never confirmed, since what could not be looked at
// may have changed.
bool unchangedOnDisk(const FileStamp &seen, const QString &path)
{
    return seen.kind != FileStamp::Kind::Unknown && stampAt(path) == seen;
}

} // namespace

class TestFileStamp : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("NAME.txt"));
        QFile::remove(path_);
        QDir(path_).removeRecursively();
    }

    // The reader's stamp is taken right after the read, the writer's right after the
    // save; either tells whether what is on disk is still what was read or written.
    void changes_data()
    {
        QTest::addColumn<QString>("seenBy"); // reader, writer, or reader of no file
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("unchanged");

        const QList<std::pair<const char *, bool>> changes = {
            {"none", true},
            {"rewritten in place, same size, other bytes", false},
            {"same size, other bytes, modification time put back", false},
            {"rewritten in place, same bytes", true},
            {"replaced by rename, other bytes", false},
            {"replaced by rename, same bytes", true},
            {"mode only", true},
            {"a line added after those read", false},
            {"deleted", false},
            {"replaced by a folder", false},
            {"grown past the largest profile", false},
        };
        for (const char *seenBy : {"reader", "writer"})
            for (const auto &[change, unchanged] : changes)
                QTest::addRow("%s: %s", seenBy, change) << QString::fromLatin1(seenBy) << QString::fromLatin1(change)
                                                        << unchanged;
        QTest::newRow("no file: still none") << "none there" << "none" << true;
        QTest::newRow("no file: created") << "none there" << "created" << false;
    }
    void changes()
    {
        QFETCH(QString, seenBy);
        QFETCH(QString, change);
        QFETCH(bool, unchanged);

        FileStamp seen;
        if (seenBy == QLatin1String("reader")) {
            writeBytes(path_, sample::file());
            seen = readStamp(path_);
        } else if (seenBy == QLatin1String("writer")) {
            seen = writeStamp(path_, sample::values());
            QCOMPARE(readBytes(path_), sample::file());
        } else {
            seen = readStamp(path_);
            QCOMPARE(seen, absent);
        }
        QVERIFY(seen.kind != FileStamp::Kind::Unknown);
        QVERIFY(unchangedOnDisk(seen, path_));

        const QByteArray file = QFile::encodeName(path_);
        if (change == QLatin1String("rewritten in place, same size, other bytes")) {
            writeBytes(path_, sampleEdited());
        } else if (change == QLatin1String("same size, other bytes, modification time put back")) {
            const struct stat before = statOf(path_);
            writeBytes(path_, sampleEdited());
            const struct utimbuf times{before.st_atime, before.st_mtime};
            QCOMPARE(::utime(file.constData(), &times), 0);
            QCOMPARE(statOf(path_).st_mtime, before.st_mtime);
        } else if (change == QLatin1String("rewritten in place, same bytes")) {
            writeBytes(path_, sample::file());
        } else if (change == QLatin1String("replaced by rename, other bytes")) {
            replaceByRename(path_, sampleEdited());
        } else if (change == QLatin1String("replaced by rename, same bytes")) {
            replaceByRename(path_, sample::file());
        } else if (change == QLatin1String("mode only")) {
            QCOMPARE(::chmod(file.constData(), 0640), 0);
        } else if (change == QLatin1String("a line added after those read")) {
            writeBytes(path_, sample::file() + "a note\r\n");
        } else if (change == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(path_));
        } else if (change == QLatin1String("replaced by a folder")) {
            QVERIFY(QFile::remove(path_));
            QVERIFY(QDir().mkdir(path_));
        } else if (change == QLatin1String("grown past the largest profile")) {
            writeBytes(path_, sample::file() + QByteArray(MaxProfileBytes, 'x'));
        } else if (change == QLatin1String("created")) {
            writeBytes(path_, sample::file());
        } else {
            QCOMPARE(change, QStringLiteral("none"));
        }
        QCOMPARE(unchangedOnDisk(seen, path_), unchanged);
    }

    // What the reader and the writer stamp is the whole file, as anyone looking finds it.
    void stampsAreOfTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("number");
        QTest::newRow("the sample") << sample::file() << 0;
        QTest::newRow("empty: 62") << QByteArray() << err::InputPastEnd;
        QTest::newRow("cut short: 62") << sample::file().left(40) << err::InputPastEnd;
        QTest::newRow("more lines than read") << sample::file() + QByteArray("tail\r\n").repeated(1000) << 0;
    }
    void stampsAreOfTheWholeFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, number);
        writeBytes(path_, bytes);
        FileStamp stamp;
        int got = 0;
        try {
            readProfile(path_, [](int, const QString &) {}, &stamp);
        } catch (const Failure &f) {
            got = f.number;
        }
        QCOMPARE(got, number);
        QCOMPARE(stamp, stampOfBytes(bytes));
        QCOMPARE(stampAt(path_), stamp);
        QCOMPARE(stamp.size, bytes.size());
    }

    void theWritersStampIsWhatItWrote()
    {
        writeBytes(path_, sampleEdited());
        const FileStamp written = writeStamp(path_, sample::values());
        QCOMPARE(written, stampOfBytes(sample::file()));
        QCOMPARE(stampAt(path_), written);
    }

    // A save that fails leaves the stamp as it was: the file did not change.
    void aFailedSaveTakesNoStamp()
    {
        QVERIFY(QDir().mkdir(path_));
        FileStamp stamp = absent;
        try {
            writeProfile(path_, sample::values(), &stamp);
            QFAIL("saved over a folder");
        } catch (const Failure &f) {
            QCOMPARE(f.number, err::PathAccess);
        }
        QCOMPARE(stamp, absent);
    }

    // What cannot be looked at as a profile is never taken for what was seen, and a pipe
    // is not opened (which would wait for a writer).
    void unknownIsNeverUnchanged_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("too large") << "too large";
        QTest::newRow("nothing") << "nothing";
    }
    void unknownIsNeverUnchanged()
    {
        QFETCH(QString, what);
        const QByteArray file = QFile::encodeName(path_);
        if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path_));
        else if (what == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(file.constData(), 0600), 0);
        else if (what == QLatin1String("too large"))
            writeBytes(path_, QByteArray(MaxProfileBytes + 1, 'x'));
        const FileStamp now = stampAt(path_);
        QCOMPARE(now.kind, what == QLatin1String("nothing") ? FileStamp::Kind::Absent : FileStamp::Kind::Unknown);
        QVERIFY(!unchangedOnDisk(FileStamp{}, path_));
        QCOMPARE(unchangedOnDisk(now, path_), now.kind != FileStamp::Kind::Unknown);
    }

    // A save replaces an edit only where a file stands that is not the one the values
    // were read from or saved to.
    void whenASaveReplacesAnEdit_data()
    {
        const FileStamp read = stampOfBytes(sample::file());
        const FileStamp edited = stampOfBytes(sampleEdited());
        QTest::addColumn<FileStamp>("base");
        QTest::addColumn<FileStamp>("now");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("the file read") << read << read << false;
        QTest::newRow("edited since") << read << edited << true;
        QTest::newRow("deleted since: nothing to lose") << read << absent << false;
        QTest::newRow("created since") << absent << read << true;
        QTest::newRow("still none") << absent << absent << false;
        QTest::newRow("now a folder or unreadable") << read << FileStamp{} << true;
        QTest::newRow("never read: not an edit since") << FileStamp{} << read << false;
    }
    void whenASaveReplacesAnEdit()
    {
        QFETCH(FileStamp, base);
        QFETCH(FileStamp, now);
        QFETCH(bool, replaces);
        QCOMPARE(saveWouldReplaceAnEdit(base, now), replaces);
    }

    void theReportNamesTheFileAndTheWayOn()
    {
        const Failure f = changedOnDisk(path_);
        QCOMPARE(f.number, err::ChangedOnDisk);
        QVERIFY(f.description.contains(path_));
        QVERIFY(f.description.contains(QStringLiteral("もう一度「内容更新」")));
    }
};

QTEST_GUILESS_MAIN(TestFileStamp)
#include "test_filestamp.moc"
