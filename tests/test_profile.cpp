#include "profile/derivation.h"
#include "profile/failure.h"
#include "profile/filestamp.h"
#include "profile/profile.h"
#include "profile/profilefile.h"

#include "sampleprofile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(mq::Record)

using namespace mq;

namespace {

// A profile in a fresh folder, whose palette is a list of what it was told.
struct Fixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("NAME.txt"));
    QList<Record> told;
    Profile profile;

    explicit Fixture(const QString &at = QStringLiteral("NAME.txt"), bool ownFolder = false)
        : path(dir.filePath(at))
        , profile(path, ownFolder)
    {
        profile.setShow([this](const Record &values) { told << values; });
    }
};

// The failure an update throws, or none.
std::optional<Failure> updating(Profile &profile, Profile::Edit &edit, const Record &entries)
{
    try {
        profile.update(edit, entries);
    } catch (const Failure &f) {
        return f;
    }
    return std::nullopt;
}

Record withSite(const QString &text)
{
    Record r = sample::entries();
    r[Slot::サイト説明] = text;
    return r;
}

} // namespace

class TestProfile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Until something is read or updated the record is the design's texts.
    void startsAsTheDesign()
    {
        Fixture f;
        for (const QString &value : f.profile.record())
            QCOMPARE(value, designText());
        QVERIFY(f.told.isEmpty());
    }

    // An update derives the values, tells the palette, and saves exactly them; the file
    // then is what the profile knows to be on disk.
    void anUpdateIsDerivedShownAndSaved_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("ownFolder");
        QTest::newRow("beside the program") << "NAME.txt" << false;
        QTest::newRow("in its own folder, made at the first save") << "share/mq/NAME.txt" << true;
    }
    void anUpdateIsDerivedShownAndSaved()
    {
        QFETCH(QString, at);
        QFETCH(bool, ownFolder);
        Fixture f(at, ownFolder);
        Profile::Edit edit = f.profile.beginEdit();
        Record entries = sample::entries();
        entries[Slot::氏名漢字] = QStringLiteral("left over"); // derived afresh
        f.profile.update(edit, entries);
        QCOMPARE(f.told, QList<Record>{sample::values()});
        QCOMPARE(f.profile.record(), sample::values());
        QCOMPARE(readBytes(f.path), sample::file());
        QCOMPARE(f.profile.state().onDisk, stampAt(f.path));
        QVERIFY(!f.profile.state().unsaved);
    }

    // A save that fails throws its failure with the new values shown and counted as
    // unsaved; the file and what is known of it stay; the record then does not follow
    // the disk. A later save that succeeds ends that.
    void aFailedSaveIsShownAndUnsaved_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("number");
        QTest::newRow("a folder where the file goes") << "folder" << int(err::PathAccess);
        QTest::newRow("a character the file cannot hold") << "character" << -1;
    }
    void aFailedSaveIsShownAndUnsaved()
    {
        QFETCH(QString, fault);
        QFETCH(int, number);
        Fixture f;
        if (fault == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(f.path));
        } else {
            writeBytes(f.path, sample::file());
            f.profile.load();
        }
        const FileStamp before = f.profile.state().onDisk;
        const qsizetype toldBefore = f.told.size();
        Profile::Edit edit = f.profile.beginEdit();
        const Record entries = withSite(fault == QLatin1String("character") ? QStringLiteral("日記😀") : QStringLiteral("日記 2"));
        const std::optional<Failure> failed = updating(f.profile, edit, entries);
        QVERIFY(failed);
        if (number >= 0)
            QCOMPARE(failed->number, number);
        QVERIFY(!failed->description.isEmpty());
        QCOMPARE(f.told.size(), toldBefore + 1);
        QCOMPARE(f.told.last(), deriveRecord(entries));
        QCOMPARE(f.profile.record(), deriveRecord(entries));
        QVERIFY(f.profile.state().unsaved);
        QCOMPARE(f.profile.state().onDisk, before);

        if (fault == QLatin1String("folder"))
            QVERIFY(QDir().rmdir(f.path));
        else
            QCOMPARE(readBytes(f.path), sample::file());
        Record other = sample::values();
        other[Slot::メール前半] = QStringLiteral("hana");
        writeProfile(f.path, other);
        f.profile.follow();
        QCOMPARE(f.profile.record(), deriveRecord(entries));

        // A save that then succeeds (over a file read before, asked twice) ends that.
        const Record storable = withSite(QStringLiteral("日記"));
        std::optional<Failure> again = updating(f.profile, edit, storable);
        if (again) {
            QCOMPARE(again->number, int(err::ChangedOnDisk));
            again = updating(f.profile, edit, storable);
        }
        QVERIFY(!again);
        QVERIFY(!f.profile.state().unsaved);
        QCOMPARE(f.profile.state().onDisk, stampAt(f.path));
        QCOMPARE(f.profile.record(), deriveRecord(storable));
    }

    // Another program's edit since the editing began: the first update is refused and
    // changes nothing (record, palette, file); a second one replaces that very file.
    void aChangeOnDiskIsRefusedOnceThenReplaced()
    {
        Fixture f;
        writeBytes(f.path, sample::file());
        f.profile.load();
        QCOMPARE(f.told, QList<Record>{sample::values()});
        Profile::Edit edit = f.profile.beginEdit();
        Record other = sample::values();
        other[Slot::メール前半] = QStringLiteral("hana");
        writeProfile(f.path, other);
        const QByteArray otherFile = readBytes(f.path);

        Record entries = sample::entries();
        entries[Slot::希望ID] = QStringLiteral("wished-id");
        const std::optional<Failure> refused = updating(f.profile, edit, entries);
        QVERIFY(refused);
        QCOMPARE(refused->number, int(err::ChangedOnDisk));
        QCOMPARE(f.told.size(), qsizetype(1));
        QCOMPARE(f.profile.record(), sample::values());
        QCOMPARE(readBytes(f.path), otherFile);
        QVERIFY(!f.profile.state().unsaved);

        QVERIFY(!updating(f.profile, edit, entries));
        QCOMPARE(f.told.size(), qsizetype(2));
        QCOMPARE(f.told.last(), deriveRecord(entries));
        QVERIFY(readBytes(f.path).contains("wished-id"));
        QCOMPARE(f.profile.state().onDisk, stampAt(f.path));
        // Its own save is not taken for another program's change.
        f.profile.follow();
        QCOMPARE(f.told.size(), qsizetype(2));
    }

    // The record follows a file read whole, and only one it showed.
    void theRecordFollowsTheFile()
    {
        Fixture f;
        writeBytes(f.path, sample::file());
        Record other = sample::values();
        other[Slot::メール前半] = QStringLiteral("hana");
        writeProfile(f.path, other);
        f.profile.follow(); // never read: not shown now
        QVERIFY(f.told.isEmpty());
        writeBytes(f.path, sample::file());
        f.profile.load();
        writeProfile(f.path, other);
        f.profile.follow();
        QCOMPARE(f.told.size(), qsizetype(2));
        QCOMPARE(f.profile.record(), other);
        writeBytes(f.path, sample::file().left(100)); // caught half written
        f.profile.follow();
        QCOMPARE(f.profile.record(), other);
        QCOMPARE(f.told.size(), qsizetype(2));
    }

    // A file that cannot be read at start-up throws, and the palette is told what was read.
    void aMissingFileLeavesTheDesign()
    {
        Fixture f;
        try {
            f.profile.load();
            QFAIL("no failure");
        } catch (const Failure &failure) {
            QCOMPARE(failure.number, int(err::FileNotFound));
        }
        QCOMPARE(f.told.size(), qsizetype(1));
        QCOMPARE(f.told.first()[0], designText());
    }
};

QTEST_MAIN(TestProfile)
#include "test_profile.moc"
