/*
 * Tests for makeFolderFor, which is given a file path and creates only the folders above it. A
 * missing folder is made with mode 0700 whatever the umask, while an existing folder keeps its
 * mode and contents. A file standing where a folder belongs makes it throw a Failure that names
 * that path and carries a nonzero number, leaving the file unchanged.
 */
#include "profile/failure.h"
#include "profile/profilefolder.h"

#include "sampleprofile.h"

#include <QtTest>

#include <sys/stat.h>

using namespace mq;

namespace {
int modeOf(const QString &path)
{
    struct stat st {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type; a failed stat gives -1, so a missing path matches no mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
} // namespace

class TestProfileFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The data folder and any missing one above it, for their owner only, whatever the umask.
    void madeForItsOwnerOnly()
    {
        QTemporaryDir dir;
        // A zero umask would let any mode derived from the umask through, so 0700 can only come
        // from makeFolderFor itself; the umask is restored before the checks because a failed
        // QCOMPARE returns early.
        const mode_t saved = ::umask(0);
        makeFolderFor(dir.filePath(QStringLiteral("share/mq/NAME.txt")));
        ::umask(saved);
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("share"))), 0700);
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("share/mq"))), 0700);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("share/mq/NAME.txt"))));
    }

    void anExistingFolderIsLeftAsItIs()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mq")));
        // 0755 differs from 0700, so a folder reset to the new-folder mode would show here.
        QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("mq"))).constData(), 0755) == 0);
        writeBytes(dir.filePath(QStringLiteral("mq/NAME.txt")), sample::file());
        makeFolderFor(dir.filePath(QStringLiteral("mq/NAME.txt")));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("mq"))), 0755);
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("mq/NAME.txt"))), sample::file());
    }

    // A file where the folder should be: a report, nothing changed.
    void aFileInTheWay()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("share")), "x");
        try {
            makeFolderFor(dir.filePath(QStringLiteral("share/mq/NAME.txt")));
            QFAIL("made a folder inside a file");
        } catch (const Failure &f) {
            QVERIFY(f.description.contains(dir.filePath(QStringLiteral("share"))));
            QVERIFY(f.number != 0);
        }
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("share"))), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TestProfileFolder)
#include "test_profilefolder.moc"
