/*
 * Tests the profile file's reader and writer against real files in one temporary folder, which
 * init empties before every test and data row. Each case writes bytes or a record, calls
 * readProfile or writeProfile through small wrappers that turn a thrown Failure into a value, then
 * compares the slots handed over, the file's bytes, the folder's entries and lstat snapshots taken
 * before and after. FaultyDevice stands in for the save device so that exactly one step of a save
 * (open, mode, write, sync or commit) fails while the rest go to the real device. runUnprivileged
 * runs a read or save as a user without root's rights, in a forked child when the test runs as
 * root, and carries the outcome back as text over a pipe. The rows cover encodings, line endings,
 * size limits, things that are not files, links, permissions, modes, owners, characters the file
 * cannot hold and backups.
 */
#include "profile/derivation.h"
#include "profile/failure.h"
#include "profile/profilefile.h"
#include "profile/record.h"
#include "profile/savedevice.h"

#include "sampleprofile.h"

#include <QtTest>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

using namespace mq;

namespace {

// Makes one step of a save fail; everything else goes to the real QSaveFile device.
class FaultyDevice final : public SaveDevice
{
public:
    // Which step fails; Nothing lets every call through, so the call list shows the order of a
    // whole save.
    enum Step { Nothing, Open, Permissions, Write, Sync, Commit };

    // failAfterBytes matters only for the Write step: it is the total number of bytes the save may
    // write, across all write calls, before the disk is treated as full.
    FaultyDevice(Step step, FileFault fault, qint64 failAfterBytes = 0)
        : step_(step), fault_(fault), failAfter_(failAfterBytes)
    {
    }

    // Every call is recorded before it is passed on or refused, so the recorded list also shows
    // the call that failed.
    bool open(const QString &path) override
    {
        calls << QStringLiteral("open");
        // Refused before the real device is opened, so no temporary file can exist when the writer
        // gives up here.
        if (step_ == Open)
            return false;
        return real_->open(path);
    }
    // written_ counts across calls. With failAfter 101 and one write of 300 bytes, part is 101:
    // those bytes reach the real device and 101 comes back as a short write. A further call finds
    // part 0 and gets -1. With failAfter 0 the first call writes nothing and gets -1.
    qint64 write(const char *data, qint64 size) override
    {
        calls << QStringLiteral("write %1").arg(size);
        if (step_ == Write && written_ + size > failAfter_) {
            // A full disk: part of the buffer lands, the rest does not.
            const qint64 part = failAfter_ - written_;
            // Only the bytes before the limit are passed on, so the temporary file holds a cut-off
            // copy, as a real full disk would leave.
            if (part > 0)
                real_->write(data, part);
            written_ = failAfter_;
            // Once the limit is reached, written_ stays there, so every later call takes the -1
            // branch.
            return part > 0 ? part : -1;
        }
        // Outside the failing step the real device's result is returned unchanged; a negative
        // result is not added to the count.
        const qint64 n = real_->write(data, size);
        written_ += n > 0 ? n : 0;
        return n;
    }
    // The && short-circuits, so at the Sync step the real sync is never called.
    bool sync() override
    {
        calls << QStringLiteral("sync");
        return step_ != Sync && real_->sync();
    }
    // The mode is recorded in octal, so the expected call list can read "mode 600".
    bool setMode(unsigned mode) override
    {
        calls << QStringLiteral("mode %1").arg(mode, 0, 8);
        return step_ != Permissions && real_->setMode(mode);
    }
    // Counted even when it then fails, so a test can tell whether the writer got as far as
    // committing.
    bool commit() override
    {
        calls << QStringLiteral("commit");
        ++commits;
        return step_ != Commit && real_->commit();
    }
    // Passed through without being recorded in calls.
    void cancel() override { real_->cancel(); }
    // The same configured fault is reported whatever step failed; rows pair each step with the
    // fault the writer should turn into its error number.
    FileFault fault() const override { return fault_; }

    QStringList calls;
    int commits = 0;

private:
    // The real save device from makeSaveFile, owned here; it does every step this device does not
    // cut short.
    std::unique_ptr<SaveDevice> real_ = makeSaveFile();
    Step step_;
    FileFault fault_;
    qint64 failAfter_;
    // Bytes accepted so far in this save, compared with failAfter_ on each write.
    qint64 written_ = 0;
};

// Slot i holds "値i", so every slot differs from every other and a value read into the wrong slot
// shows in any comparison.
Record distinctRecord()
{
    Record r;
    for (int i = 0; i < SlotCount; ++i)
        r[std::size_t(i)] = QStringLiteral("値%1").arg(i);
    return r;
}

// The header and the given value lines, each followed by `end`; the last by `lastEnd`.
QByteArray lines(const QByteArray &header, const QList<QByteArray> &values, const QByteArray &end = "\r\n",
                 const QByteArray &lastEnd = "\r\n")
{
    // lines("0", {"v0", "v1"}) gives "0\r\nv0\r\nv1\r\n"; with lastEnd "" it gives
    // "0\r\nv0\r\nv1". With no values the header itself takes lastEnd.
    QByteArray out = header + (values.isEmpty() ? lastEnd : end);
    for (qsizetype i = 0; i < values.size(); ++i)
        out += values[i] + (i + 1 == values.size() ? lastEnd : end);
    return out;
}

// valueLines(3, 1) gives v1, v2, v3; valueTexts gives the same as strings, so a row's expected
// texts match its lines.
QList<QByteArray> valueLines(int count, int from = 0)
{
    QList<QByteArray> v;
    for (int i = 0; i < count; ++i)
        v << "v" + QByteArray::number(from + i);
    return v;
}

QStringList valueTexts(int count, int from = 0)
{
    QStringList v;
    for (int i = 0; i < count; ++i)
        v << QStringLiteral("v%1").arg(from + i);
    return v;
}

// What one read handed over, kept even when the read then failed, so a row can check how far it
// got.
struct ReadResult
{
    QStringList texts; // in the order handed over, slot i at index i
    // Stays true only while each callback's slot equals the number of texts already received, that
    // is 0, 1, 2 and so on, none skipped or repeated.
    bool inOrder = true;
    std::optional<Failure> failure;
};

ReadResult read(const QString &path)
{
    ReadResult r;
    try {
        // Each handed-over text is appended; the slot number is only checked, never used as an
        // index.
        readProfile(path, [&](int slot, const QString &text) {
            r.inOrder = r.inOrder && slot == r.texts.size();
            r.texts << text;
        });
    } catch (const Failure &f) {
        r.failure = f;
    }
    return r;
}

// With no device the default writeProfile overload is used, which makes its own save device.
std::optional<Failure> write(const QString &path, const Record &values, SaveDevice *device = nullptr)
{
    try {
        if (device)
            writeProfile(path, values, *device);
        else
            writeProfile(path, values);
    } catch (const Failure &f) {
        return f;
    }
    return std::nullopt;
}

// Hidden and system entries are listed too, so a leftover temporary file, backup or pipe shows up
// in the comparisons.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Counts this process's open descriptors through /proc/self/fd, which exists only on Linux.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Permission and special bits only. A failed stat gives 07777, which no row expects, so a missing
// file fails the comparison instead of passing it.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 07777;
    return st.st_mode & 07777;
}

// A snapshot of one path; equality compares every field, so a new inode, a rewrite (size or
// mtime), chmod or chown between two snapshots makes them differ.
struct FileId
{
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0; // type and permission bits
    dev_t rdev = 0;
    off_t size = 0;
    // Seconds times 10^9 plus nanoseconds, so a rewrite within the same second still changes it.
    qint64 mtimeNs = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    bool operator==(const FileId &o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && mode == o.mode && rdev == o.rdev
            && size == o.size && mtimeNs == o.mtimeNs && uid == o.uid && gid == o.gid;
    }
};

// What is at the path itself, a link not followed.
FileId idOf(const QString &path)
{
    struct stat st {};
    FileId id;
    // When lstat fails the result keeps exists false and zeros, so two snapshots of a missing path
    // compare equal.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id = {true, st.st_dev, st.st_ino, st.st_mode, st.st_rdev, st.st_size,
          qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_uid, st.st_gid};
    return id;
}

// The link's own text, not resolved; empty when the path is not a link or cannot be read.
QString linkText(const QString &path)
{
    char buf[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buf, int(n)));
}

// Bytes this process has asked the kernel to read so far.
qint64 bytesRead()
{
    // rchar counts every byte the process asked read() for, from cache or disk alike, so it
    // measures how much the reader requested. -1 when the file cannot be opened or has no such
    // line.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    return -1;
}

bool chmodPath(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// What an operation run as another user gave: the slots it set and its failure.
struct Outcome
{
    // How many texts a read handed over; stays 0 for a save.
    int slotsSet = 0;
    std::optional<Failure> failure;
};

// Runs `op` as a user without root's rights, for the faults that chmod makes: in this
// process when it is not root, otherwise in a child that has become nobody. Empty, with
// the reason in `skipped`, when neither can be done.
std::optional<Outcome> runUnprivileged(const std::function<Outcome()> &op, QString *skipped)
{
    // Not root: chmod already binds this process, so the operation runs in place.
    if (::geteuid() != 0)
        return op();
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody) {
        *skipped = QStringLiteral("running as root, and there is no user nobody to run as");
        return std::nullopt;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // The child is a separate process, so its Outcome comes back as text through this pipe.
    int fds[2];
    if (::pipe(fds) != 0) {
        *skipped = QStringLiteral("no pipe to a child");
        return std::nullopt;
    }
    // The child changes its ids and exits; the parent never gives up root.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        QByteArray answer;
        // The order matters: supplementary groups and the group id are dropped while still root,
        // since after setresuid the process may no longer change them. setres* set the real,
        // effective and saved ids, so root cannot be taken back.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) {
            answer = "cannot become nobody";
        } else {
            const Outcome o = op();
            // Three parts joined by newlines: slots set, failure number (0 for none), then the
            // description, which may itself hold newlines.
            answer = QByteArray::number(o.slotsSet) + '\n' + QByteArray::number(o.failure ? o.failure->number : 0)
                + '\n' + (o.failure ? o.failure->description.toUtf8() : QByteArray());
        }
        qsizetype done = 0;
        // ::write may write less than asked; the loop goes on until all is sent or a call fails.
        while (done < answer.size()) {
            const ssize_t n = ::write(fds[1], answer.constData() + done, size_t(answer.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent closed its write end above, so read() returns 0 once the child exits; with that
    // end still open here the loop would never end.
    QByteArray answer;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        // A read interrupted by a signal is retried rather than taken as the end.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        answer.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const QList<QByteArray> parts = answer.split('\n');
    // Fewer than three parts means the child could not become nobody or sent nothing, so the test
    // is skipped with whatever it said.
    if (parts.size() < 3) {
        *skipped = QStringLiteral("the child run as nobody said: ") + QString::fromUtf8(answer);
        return std::nullopt;
    }
    Outcome o;
    o.slotsSet = parts[0].toInt();
    // Number 0 is the child's encoding of no failure.
    if (const int number = parts[1].toInt())
        o.failure = Failure{number, QString::fromUtf8(answer.mid(parts[0].size() + parts[1].size() + 2))};
    return o;
}

// The text in UTF-16 with its byte-order mark.
QByteArray utf16(const QString &text, bool bigEndian)
{
    // FE FF marks big-endian, FF FE little-endian.
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    // Goes by UTF-16 code unit, so a character beyond the BMP becomes its two surrogates and a
    // lone surrogate is written as it stands, which the lone-surrogate row needs.
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// True when the whole buffer decodes as UTF-8 without error; the decoded text itself is not used.
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// The header and the texts, each line ended by `end`.
QString textLines(const QStringList &values, const QString &end = QStringLiteral("\r\n"))
{
    // Header "0", then each value, every line including the last ended by end.
    return QStringLiteral("0") + end + values.join(end) + end;
}

// The file's lines, header first, without their CR LF.
QList<QByteArray> fileLines(const QByteArray &bytes)
{
    // Splits on LF and drops one CR from each line's end; the empty piece after a final LF is
    // removed, so "0\r\nab\r\n" gives "0" and "ab".
    QList<QByteArray> l = bytes.split('\n');
    for (QByteArray &line : l)
        line.chop(line.endsWith('\r') ? 1 : 0);
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

// Every test works in the one temporary folder and on path_ inside it.
class TestProfileFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;

private slots:
    // Runs before each test function and each data row. Files, links and pipes go by remove,
    // folders by removeRecursively, so no row sees what an earlier one left; tests that change the
    // folder's mode give it back so this can work.
    void init()
    {
        QVERIFY(dir_.isValid());
        for (const QString &e : entries(dir_.path()))
            QVERIFY(QDir(dir_.path()).remove(e) || QDir(dir_.filePath(e)).removeRecursively());
        path_ = dir_.filePath(profileFileName());
    }

    // The reader and writer use this fixed name; the test rows compare folder listings against it.
    void fileName() { QCOMPARE(profileFileName(), QStringLiteral("NAME.txt")); }

    // Most rows read back exactly what was written; the others give the expected form. CR LF and a
    // lone CR inside a value come back as LF, and the look-alike characters come back as the
    // Windows forms listed in readBack.
    void roundTrip_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        auto same = [](const char *name, int slot, const QString &v) { QTest::newRow(name) << slot << v << v; };
        same("empty", 1, QString());
        same("leading and trailing spaces", 2, QStringLiteral("  山田　 "));
        same("commas quotes tabs", 23, QStringLiteral("9,\"9\"\t'9'"));
        same("extension kanji", 1, QStringLiteral("髙﨑①"));
        same("half-width kana", 10, QStringLiteral("ﾔﾏﾀﾞ ｶﾞｯｺｳ"));
        same("windows wave dash", 35, QStringLiteral("9時～5時"));
        QTest::newRow("linux wave dash") << 35 << QStringLiteral("9時\u301C5時") << QStringLiteral("9時～5時");
        QTest::newRow("every look-alike the file keeps as its Windows form")
            << 54 << QStringLiteral("\u301C\u2016\u2212\u2014\u00A2\u00A3\u00AC")
            << QStringLiteral("\uFF5E\u2225\uFF0D\u2015\uFFE0\uFFE1\uFFE2");
        // Traced: the first CR LF becomes LF, the lone CR becomes LF, the lone LF stays, and the
        // final CR LF becomes LF.
        QTest::newRow("multi-line site value") << 54 << QStringLiteral("一行目\r\n二行目\r三行目\n\r\n")
                                               << QStringLiteral("一行目\n二行目\n三行目\n\n");
        QTest::newRow("line break first") << 51 << QStringLiteral("\r\nタイトル") << QStringLiteral("\nタイトル");
        QTest::newRow("last slot multi-line") << 56 << QStringLiteral("3\r\n00") << QStringLiteral("3\n00");
    }
    // One slot changes in an otherwise distinct record, so a value lost, moved or changed in
    // another slot shows.
    void roundTrip()
    {
        QFETCH(int, slot);
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        Record values = distinctRecord();
        values[std::size_t(slot)] = value;
        QVERIFY(!write(path_, values));

        Record expected = distinctRecord();
        expected[std::size_t(slot)] = readBack;
        const ReadResult r = read(path_);
        QVERIFY(!r.failure);
        QVERIFY(r.inOrder);
        QCOMPARE(r.texts, QStringList(expected.begin(), expected.end()));
        // Only the file itself may remain: no temporary file and no backup.
        QCOMPARE(entries(dir_.path()), QStringList{profileFileName()});
    }

    // The writer's bytes are compared with the fixed sample, and the reader is run on a copy of
    // that sample from the test data folder, so both are held to the same bytes.
    void workedExample()
    {
        const Record values = sample::values();
        QVERIFY(!write(path_, values));
        QCOMPARE(readBytes(path_), sample::file());

        const ReadResult r = read(QStringLiteral(MQ_TEST_DATA "/sample_NAME.txt"));
        QVERIFY(!r.failure);
        QCOMPARE(r.texts, QStringList(values.begin(), values.end()));
    }

    void reader_data()
    {
        // Rows cover how many lines are needed, line endings, bytes the code page cannot read, and
        // files in UTF-8 or UTF-16.
        QTest::addColumn<std::optional<QByteArray>>("content"); // nullopt: no file
        QTest::addColumn<int>("number");                        // 0: no failure
        QTest::addColumn<QStringList>("texts");

        const QByteArray crlf("\r\n");
        // No file is written for this row, since content is empty.
        QTest::newRow("missing") << std::optional<QByteArray>() << err::FileNotFound << QStringList();
        QTest::newRow("empty") << std::optional(QByteArray()) << err::InputPastEnd << QStringList();
        QTest::newRow("header only") << std::optional(QByteArray("0\r\n")) << err::InputPastEnd << QStringList();
        // A header and 57 values, one per slot, is the complete format.
        QTest::newRow("58 lines") << std::optional(lines("0", valueLines(57))) << 0 << valueTexts(57);
        // With "v0" as the first line the reader takes it as the header, so v1 to v56 fill slots 0
        // to 55 and the input ends before the last slot; those 56 texts are still handed over
        // before the failure.
        QTest::newRow("57 lines: one slot early, then 62")
            << std::optional(lines("v0", valueLines(56, 1))) << err::InputPastEnd << valueTexts(56, 1);
        // The last value may end at the end of the file without a line end.
        QTest::newRow("no final CR LF") << std::optional(lines("0", valueLines(57), crlf, "")) << 0 << valueTexts(57);
        // A lone CR ends a line just as CR LF does.
        QTest::newRow("lone CR ends a line") << std::optional(lines("0", valueLines(57), "\r", "\r")) << 0
                                             << valueTexts(57);
        // Lines after the last slot are ignored.
        QTest::newRow("60 lines") << std::optional(lines("0", valueLines(59))) << 0 << valueTexts(57);
        // The header's content is not checked.
        QTest::newRow("header other than 0")
            << std::optional(lines("ﾍｯﾀﾞ, \"x\"", valueLines(57))) << 0 << valueTexts(57);

        QList<QByteArray> v = valueLines(57);
        QStringList t = valueTexts(57);
        // In a CR LF file a lone LF belongs to the value, here at its end, in its middle or at its
        // start.
        v[3] = "a\nb\n";
        t[3] = QStringLiteral("a\nb\n");
        v[4] = "\nc";
        t[4] = QStringLiteral("\nc");
        QTest::newRow("lone LF stays in the text") << std::optional(lines("0", v)) << 0 << t;

        v = valueLines(57);
        t = valueTexts(57);
        // Bytes the code page cannot read come out as the placeholder characters shown in the
        // expected texts; the read does not fail, and the last value also ends without CR LF.
        v[0] = "\x81\x20x";
        t[0] = QStringLiteral("・ x");
        v[5] = "\xFF\x85\x40\x8E\x52";
        t[5] = QStringLiteral("・・山");
        v[56] = "9\x8E";
        t[56] = QStringLiteral("9・");
        QTest::newRow("invalid bytes") << std::optional(lines("0", v, crlf, "")) << 0 << t;

        v = valueLines(57);
        t = valueTexts(57);
        // An empty line is an empty slot, not a line to skip.
        v[10] = v[11] = "";
        t[10] = t[11] = QString();
        QTest::newRow("empty lines are empty slots") << std::optional(lines("0", v)) << 0 << t;

        // Line feeds alone: a copy saved by a Linux editor or checked out by git.
        QTest::newRow("LF-ended copy") << std::optional(lines("0", valueLines(57), "\n", "\n")) << 0
                                       << valueTexts(57);
        // A missing final LF is accepted here as well.
        QTest::newRow("LF-ended, no final LF") << std::optional(lines("0", valueLines(57), "\n", "")) << 0
                                               << valueTexts(57);
        // An LF-ended file one value short fails like the CR LF form, after handing over the 56
        // values it has.
        QTest::newRow("LF-ended, one line short") << std::optional(lines("0", valueLines(56), "\n", "\n"))
                                                  << err::InputPastEnd << valueTexts(56);
        v = valueLines(57);
        t = valueTexts(57);
        v[7] = v[8] = "";
        t[7] = t[8] = QString();
        // Empty lines keep their slots in the LF-ended form as well.
        QTest::newRow("LF-ended, empty lines") << std::optional(lines("0", v, "\n", "\n")) << 0 << t;
        // One CR makes it the format, where LFs are line breaks inside a value.
        QTest::newRow("LF-ended but for one CR") << std::optional(lines("0", valueLines(57), "\n", "\r\n"))
                                                 << err::InputPastEnd << QStringList();

        // Code page 932 as ever: kanji, kana, half-width kana, none of it UTF-8.
        v = valueLines(57);
        t = valueTexts(57);
        // Each row gives its code page bytes next to the text they must read as.
        v[1] = "\x8E\x52\x93\x63";
        t[1] = QStringLiteral("山田");
        v[10] = "\xD4\xCF\xC0\xDE";
        t[10] = QStringLiteral("ﾔﾏﾀﾞ");
        v[12] = "\x82\xE2\x82\xDC\x82\xBE";
        t[12] = QStringLiteral("やまだ");
        v[22] = "\xEA\xA3\x89\x4C\xEA\xA1";
        t[22] = QStringLiteral("凜鵜遙"); // second-level kanji, whose lead bytes UTF-8 also has
        QTest::newRow("code page 932 text") << std::optional(lines("0", v)) << 0 << t;
        // The same bytes with LF line ends must give the same texts.
        QTest::newRow("code page 932 text, LF-ended") << std::optional(lines("0", v, "\n", "\n")) << 0 << t;

        // Another encoding, as an editor elsewhere saves it.
        t = valueTexts(57);
        t[1] = QStringLiteral("山田");
        t[10] = QStringLiteral("ﾔﾏﾀﾞ");
        t[40] = QStringLiteral("〒100-0001 東京都千代田区");
        t[54] = QStringLiteral("日記です😀"); // beyond what the format holds, yet read
        // No mark and CR LF line ends; the reader must still take it as UTF-8 rather than the code
        // page.
        QTest::newRow("UTF-8") << std::optional(textLines(t).toUtf8()) << 0 << t;
        QTest::newRow("UTF-8, LF-ended") << std::optional(textLines(t, QStringLiteral("\n")).toUtf8()) << 0 << t;
        QTest::newRow("UTF-8 with a byte-order mark")
            << std::optional(QByteArray("\xEF\xBB\xBF") + textLines(t).toUtf8()) << 0 << t;
        // The byte-order mark decides the byte order; both orders must give the same texts.
        QTest::newRow("UTF-16LE") << std::optional(utf16(textLines(t), false)) << 0 << t;
        QTest::newRow("UTF-16BE") << std::optional(utf16(textLines(t), true)) << 0 << t;
        QTest::newRow("UTF-16LE, LF-ended") << std::optional(utf16(textLines(t, QStringLiteral("\n")), false)) << 0
                                            << t;
        // Characters whose UTF-16 holds the byte of a CR: they end no line, and the reader
        // does not stop at the 58th such byte.
        QStringList t0d = valueTexts(57);
        // 70 characters of U+0D0D give 140 bytes of 0x0D, more than the 58 lines the reader looks
        // for, none of them a line end.
        t0d[0] = QString(70, QChar(0x0D0D));
        QTest::newRow("UTF-16LE, CR bytes inside characters") << std::optional(utf16(textLines(t0d), false)) << 0
                                                              << t0d;
        t = valueTexts(57);
        t[2] = QStringLiteral("太郎");
        // A UTF-8 file with a mark, whose v5 line then gets two bytes that are not UTF-8: the mark
        // still decides the encoding, and only those two bytes become placeholders.
        QByteArray broken = QByteArray("\xEF\xBB\xBF") + textLines(t).toUtf8();
        broken.replace("\r\nv5\r\n", "\r\nv\xFF\xE5\r\n");
        t[5] = QStringLiteral("v・・");
        QTest::newRow("UTF-8 with a mark, bytes that are not UTF-8") << std::optional(broken) << 0 << t;
        t = valueTexts(57);
        // A lone surrogate in UTF-16 reads as one placeholder while the rest of the line stays.
        t[3] = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        QStringList shown = t;
        shown[3] = QStringLiteral("a・b");
        QTest::newRow("UTF-16 lone surrogate") << std::optional(utf16(textLines(t), false)) << 0 << shown;
        // A trailing byte that completes no code unit is dropped without a failure.
        QTest::newRow("UTF-16 odd last byte") << std::optional(utf16(textLines(valueTexts(57)), false) + 'x') << 0
                                              << valueTexts(57);

        // 57 values whose last is empty and unterminated cannot be told from 56 values.
        v = valueLines(57);
        // The empty last value with no line end leaves the file looking one line short, so the
        // read fails after 56 values.
        v[56] = "";
        QTest::newRow("empty unterminated last line") << std::optional(lines("0", v, crlf, "")) << err::InputPastEnd
                                                      << valueTexts(56);
    }
    // Compares the failure number (0 for none), the texts handed over, their order, and that
    // reading left the file's bytes as they were.
    void reader()
    {
        QFETCH(std::optional<QByteArray>, content);
        QFETCH(int, number);
        QFETCH(QStringList, texts);
        if (content)
            writeBytes(path_, *content);

        const ReadResult r = read(path_);
        QCOMPARE(r.failure ? r.failure->number : 0, number);
        if (r.failure)
            QVERIFY(!r.failure->description.isEmpty());
        // The user is told that the next save keeps what could not be read whole.
        if (number == err::InputPastEnd)
            QVERIFY2(r.failure->description.contains(QStringLiteral("~ を付けて")), qPrintable(r.failure->description));
        QVERIFY(r.inOrder);
        QCOMPARE(r.texts, texts);
        if (content)
            QCOMPARE(readBytes(path_), *content);
    }

    // A folder at the path is refused by both the reader and the writer with PathAccess; the
    // folder stays and nothing else is made beside it.
    void folderWhereTheFileShouldBe()
    {
        QVERIFY(QDir(dir_.path()).mkdir(profileFileName()));
        const ReadResult r = read(path_);
        QVERIFY(r.failure);
        QCOMPARE(r.failure->number, err::PathAccess);
        QVERIFY(r.texts.isEmpty());

        const std::optional<Failure> f = write(path_, distinctRecord());
        QVERIFY(f);
        QCOMPARE(f->number, err::PathAccess);
        QVERIFY(QFileInfo(path_).isDir());
        QCOMPARE(entries(dir_.path()), QStringList{profileFileName()});
    }

    // A FIFO at the path must fail at once instead of hanging the read.
    void pipeWhereTheFileShouldBe()
    {
        // Opening a FIFO for reading would block until a writer came: start-up must not hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
        const ReadResult r = read(path_);
        QVERIFY(r.failure);
        QCOMPARE(r.failure->number, err::PathAccess);
        QVERIFY(r.texts.isEmpty());
    }

    // The reader must stop after the lines it needs instead of reading to the end.
    void onlyTheFirstLinesAreRead()
    {
        // 58 lines, then a tail up to the largest file read, much larger than anything
        // read in one go; the tail holds no line end, and is never read.
        QByteArray bytes = "0\r\n";
        for (int i = 0; i < SlotCount; ++i)
            bytes += "v" + QByteArray::number(i) + "\r\n";
        // The tail brings the file to exactly MaxProfileBytes, so the size limit does not refuse
        // it and only the reading strategy decides how much is read.
        bytes += QByteArray(MaxProfileBytes - bytes.size(), 'x');
        writeBytes(path_, bytes);
        const qint64 before = bytesRead();
        const ReadResult r = read(path_);
        const qint64 taken = bytesRead() - before;
        QVERIFY(!r.failure);
        QCOMPARE(r.texts.size(), SlotCount);
        QCOMPARE(r.texts.last(), QStringLiteral("v56"));
        // Less than a quarter of the file may be asked for, which only a reader that stops after
        // the 58th line can meet.
        QVERIFY2(taken >= 0 && taken < MaxProfileBytes / 4, qPrintable(QString::number(taken)));
    }

    // Larger than the reader takes: refused at once, not read, and not replaced either.
    void tooLargeFile_data()
    {
        // shownSize is the size as the description must give it, with thousands separators.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("lines"); // 58 good lines first, or no line end at all
        QTest::addColumn<QString>("shownSize");
        // One byte over the limit, although all the lines are there: size alone decides.
        QTest::newRow("one byte over, every line there") << MaxProfileBytes + 1 << true << QStringLiteral("1,048,577");
        QTest::newRow("1 GiB without a line end") << (qint64(1) << 30) << false << QStringLiteral("1,073,741,824");
    }
    void tooLargeFile()
    {
        QFETCH(qint64, size);
        QFETCH(bool, lines);
        QFETCH(QString, shownSize);
        {
            QFile f(path_);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (lines)
                QVERIFY(f.write(sample::file()) == sample::file().size());
            // Growing the file after the written lines leaves a sparse tail, so even the 1 GiB row
            // costs no disk.
            QVERIFY(f.resize(size)); // the rest a hole of zero bytes, cheap to make
        }
        const FileId before = idOf(path_);

        const qint64 readBefore = bytesRead();
        const ReadResult r = read(path_);
        // Under 4096 bytes asked for shows the refusal comes from the size, before the content is
        // read.
        QVERIFY(bytesRead() - readBefore < 4096);
        QVERIFY(r.failure);
        QCOMPARE(r.failure->number, err::TooLarge);
        QVERIFY(r.texts.isEmpty()); // the palette keeps its design texts
        QVERIFY2(r.failure->description.contains(path_) && r.failure->description.contains(shownSize + QStringLiteral(" バイト")),
                 qPrintable(r.failure->description));

        // The save is refused as well; the unchanged identity shows the file was neither replaced
        // nor touched.
        const std::optional<Failure> f = write(path_, sample::values());
        QVERIFY(f);
        QCOMPARE(f->number, err::TooLarge);
        QVERIFY2(f->description.contains(path_) && f->description.contains(shownSize + QStringLiteral(" バイト"))
                     && f->description.contains(QStringLiteral("上書きしません")),
                 qPrintable(f->description));
        QVERIFY(idOf(path_) == before);
        QCOMPARE(entries(dir_.path()), QStringList{profileFileName()});
        if (lines)
            QCOMPARE(readBytes(path_).left(sample::file().size()), sample::file());
    }

    // What the writer saves, the reader reads: values that fill the largest file are saved
    // and read back; one byte more is refused and the file stays.
    void largestFileSavedAndRead()
    {
        // A first save gives the file's size for this record; slot 44 then grows by the difference
        // in 'x' characters, so the second save is exactly MaxProfileBytes. If the first file were
        // 700 bytes, 1,048,576 - 700 x's would be added.
        Record values = distinctRecord();
        QVERIFY(!write(path_, values));
        values[44] += QString(MaxProfileBytes - readBytes(path_).size(), u'x');
        QVERIFY(!write(path_, values));
        QCOMPARE(QFileInfo(path_).size(), MaxProfileBytes);
        const ReadResult r = read(path_);
        QVERIFY(!r.failure);
        QCOMPARE(r.texts, QStringList(values.begin(), values.end()));

        const QByteArray saved = readBytes(path_);
        Record more = values;
        // Two bytes over the limit, so the description must give 1,048,578 bytes, the size the new
        // file would have had.
        more[54] += QStringLiteral("山"); // two bytes more
        const std::optional<Failure> f = write(path_, more);
        QVERIFY(f);
        QCOMPARE(f->number, err::TooLarge);
        QVERIFY2(f->description.contains(QStringLiteral("1,048,578 バイト")), qPrintable(f->description));
        QCOMPARE(readBytes(path_), saved);
        QCOMPARE(entries(dir_.path()), QStringList{profileFileName()});
    }

    // Where the file should be there is something else: the reader and the writer refuse
    // it alike, the writer without waiting on a pipe, and it stays exactly as it was.
    void notAFile_data()
    {
        // Six rows: each kind at the path itself and through a link to it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("throughLink");
        for (const char *kind : {"folder", "pipe", "device"})
            for (bool link : {false, true})
                QTest::addRow("%s%s", link ? "link to a " : "", kind) << QString::fromLatin1(kind) << link;
    }
    void notAFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, throughLink);
        // Through a link the thing lies beside the file under another name, and path_ becomes a
        // symbolic link to it.
        const QString thing = throughLink ? dir_.filePath(QStringLiteral("thing")) : path_;
        const QByteArray name = QFile::encodeName(thing);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(thing));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else {
            // A device node like /dev/null's, made here so that nothing of the system's is at stake.
            if (::geteuid() != 0)
                QSKIP("a device node needs root; the pipe rows cover the same without it");
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("mknod is not allowed here (no CAP_MKNOD); the pipe rows cover the same");
        }
        // QFile::link makes a symbolic link on this platform.
        if (throughLink)
            QVERIFY(QFile::link(thing, path_));
        // Snapshots of the folder, the thing and the path, so any change the save makes to any of
        // them shows.
        const QStringList entriesBefore = entries(dir_.path());
        const FileId thingBefore = idOf(thing);
        const FileId linkBefore = idOf(path_);

        const ReadResult r = read(path_);
        QVERIFY(r.failure);
        QCOMPARE(r.failure->number, err::PathAccess);
        QVERIFY(r.texts.isEmpty());

        // A writer that opened the pipe would wait for a reader forever: give it one.
        auto saving = std::async(std::launch::async, [&] { return write(path_, sample::values()); });
        // After ten seconds a descriptor opened read-write without blocking gives the pipe both
        // ends, so the writer's blocked open returns and the thread can be joined before the test
        // fails; otherwise the future's destructor would wait forever.
        if (saving.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
            saving.wait();
            ::close(fd);
            QFAIL("the save waited on the pipe");
        }
        const std::optional<Failure> f = saving.get();
        QVERIFY(f);
        // The writer must give the very failure the reader gave.
        QCOMPARE(f->number, r.failure->number);
        QCOMPARE(f->description, r.failure->description);

        // Neither the thing, nor the link, nor the link's text may change.
        QVERIFY(idOf(thing) == thingBefore);
        QVERIFY(idOf(path_) == linkBefore);
        if (throughLink)
            QCOMPARE(linkText(path_), thing);
        QCOMPARE(entries(dir_.path()), entriesBefore);
        // A folder at the path must stay empty: nothing is saved inside it.
        if (kind == QLatin1String("folder"))
            QVERIFY(entries(thing).isEmpty());
    }

    // A link to a file: the link stays a link, and the file it points to is replaced by the
    // new version in one step (a new inode, never written in place), keeping its mode.
    void linkToAFile_data()
    {
        // An absolute row is prefixed with the test folder's path, so it still points inside the
        // test folder.
        QTest::addColumn<QString>("linkTo"); // as written in the link; "far/" is another folder
        QTest::addColumn<bool>("viaSecondLink");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("absolute, into another folder") << QStringLiteral("/far/real.txt") << false << true;
        QTest::newRow("relative") << QStringLiteral("far/real.txt") << false << true;
        QTest::newRow("link to a link") << QStringLiteral("far/real.txt") << true << true;
        QTest::newRow("dangling: the file is made") << QStringLiteral("far/real.txt") << false << false;
    }
    // The old target is in the program's own format, so no backup is expected beside it.
    void linkToAFile()
    {
        QFETCH(QString, linkTo);
        QFETCH(bool, viaSecondLink);
        QFETCH(bool, targetExists);
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("far")));
        const QString far = dir_.filePath(QStringLiteral("far"));
        const QString real = dir_.filePath(QStringLiteral("far/real.txt"));
        const QByteArray old = lines("0", valueLines(57));
        if (targetExists) {
            writeBytes(real, old);
            QVERIFY(chmodPath(real, 0640));
        }
        // A relative text is resolved from the folder holding the link, which is dir_.
        const QString text = linkTo.startsWith(u'/') ? dir_.path() + linkTo : linkTo;
        QString first = text;
        if (viaSecondLink) {
            // The second link carries the text, and path_ points to that second link.
            QCOMPARE(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(dir_.filePath(QStringLiteral("second"))).constData()), 0);
            first = QStringLiteral("second");
        }
        QCOMPARE(::symlink(QFile::encodeName(first).constData(), QFile::encodeName(path_).constData()), 0);
        // In the dangling row the target does not exist yet, so this snapshot has exists false.
        const FileId before = idOf(real);

        QVERIFY(!write(path_, sample::values()));
        QCOMPARE(linkText(path_), first);
        QVERIFY(S_ISLNK(idOf(path_).mode));
        QCOMPARE(readBytes(real), sample::file());
        const FileId after = idOf(real);
        QVERIFY(S_ISREG(after.mode));
        // An existing file's mode 0640 is kept; a file made fresh gets 0600.
        QCOMPARE(int(after.mode & 07777), targetExists ? 0640 : 0600);
        // A new inode shows the file was replaced as a whole, not rewritten in place.
        if (targetExists)
            QVERIFY(after.ino != before.ino);
        // No temporary file, and no backup, is left beside the target.
        QCOMPARE(entries(far), QStringList{QStringLiteral("real.txt")});
        QStringList expected{profileFileName(), QStringLiteral("far")};
        if (viaSecondLink)
            expected << QStringLiteral("second");
        expected.sort();
        QStringList got = entries(dir_.path());
        got.sort();
        QCOMPARE(got, expected);
        // The saved file reads back through the link as the sample's values.
        const ReadResult r = read(path_);
        QVERIFY(!r.failure);
        const Record values = sample::values();
        QCOMPARE(r.texts, QStringList(values.begin(), values.end()));
    }

    // Faults that only a user without root's rights meets. Each names what it could not do.
    void unprivileged_data()
    {
        // said is the start the description must have; %1 is filled with the inner folder's path.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("said"); // %1: the folder named
        const QString folderDenied = QStringLiteral("フォルダー「%1」へのアクセスが拒否されました。");
        QTest::newRow("read, folder may not be searched")
            << QStringLiteral("unsearchable") << true << QStringLiteral("読み込みできません。") + folderDenied;
        QTest::newRow("save, folder may not be searched")
            << QStringLiteral("unsearchable") << false << QStringLiteral("書き込みできません。") + folderDenied;
        QTest::newRow("read through a link into a folder that may not be searched")
            << QStringLiteral("link into unsearchable") << true << QStringLiteral("読み込みできません。") + folderDenied;
        QTest::newRow("save through a link into a folder that may not be searched")
            << QStringLiteral("link into unsearchable") << false << QStringLiteral("書き込みできません。") + folderDenied;
        const QString notWritable = QStringLiteral("書き込みできません。フォルダー「%1」に書き込む権限がありません");
        QTest::newRow("save, file writable, folder not") << QStringLiteral("folder read-only") << false << notWritable;
        QTest::newRow("save through a link into a folder not writable")
            << QStringLiteral("link into read-only folder") << false << notWritable;
        QTest::newRow("save, file read-only") << QStringLiteral("file read-only") << false
                                              << QStringLiteral("書き込みできません。アクセスが拒否されました。");
        QTest::newRow("read, file unreadable") << QStringLiteral("file unreadable") << true
                                               << QStringLiteral("読み込みできません。アクセスが拒否されました。");
    }
    // Sets up a folder f holding the file, changes modes for the row's fault, then reads or saves
    // without root's rights and checks that the file stayed.
    void unprivileged()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, reading);
        QFETCH(QString, said);
        // The test's folder must let the other user in.
        QVERIFY(chmodPath(dir_.path(), 0755));
        const QString folder = dir_.filePath(QStringLiteral("f"));
        QVERIFY(QDir().mkdir(folder));
        const QString file = folder + QStringLiteral("/") + profileFileName();
        writeBytes(file, sample::file());
        QString path = file;
        QStringList restore{folder}; // given back their modes so that they can be checked and removed
        // Defaults used by the unreadable-file row, where only the file's mode changes.
        mode_t folderMode = 0755, fileMode = 0644;
        if (fixture == QLatin1String("unsearchable")) {
            // No search bit for anyone, so nothing inside f can be reached.
            folderMode = 0600;
        } else if (fixture == QLatin1String("folder read-only")) {
            // The file may be written, but nothing may be made or renamed in the folder, so a save
            // that replaces the file cannot finish.
            folderMode = 0555;
            fileMode = 0666;
        } else if (fixture.startsWith(QLatin1String("link into"))) {
            // The link itself lies in a folder open to everyone; only the target's folder carries
            // the fault.
            folderMode = fixture.endsWith(QLatin1String("unsearchable")) ? 0600 : 0555;
            fileMode = 0666;
            const QString links = dir_.filePath(QStringLiteral("links"));
            QVERIFY(QDir().mkdir(links));
            QVERIFY(chmodPath(links, 0777));
            path = links + QStringLiteral("/") + profileFileName();
            QVERIFY(QFile::link(file, path));
        } else if (fixture == QLatin1String("file read-only")) {
            // The folder is open to everyone, so only the file's own mode can be what refuses the
            // save.
            folderMode = 0777;
            fileMode = 0444;
        } else {
            // The remaining row: the file may not be read at all.
            fileMode = 0000;
        }
        QVERIFY(chmodPath(file, fileMode));
        const FileId before = idOf(file); // while the folder may still be searched
        QVERIFY(chmodPath(folder, folderMode));

        QString skipped;
        // Runs here or in a child run as nobody; the closure holds only what the child's text can
        // carry back.
        const std::optional<Outcome> o = runUnprivileged(
            [&] {
                Outcome out;
                if (reading) {
                    const ReadResult r = read(path);
                    out.slotsSet = int(r.texts.size());
                    out.failure = r.failure;
                } else {
                    out.failure = write(path, distinctRecord());
                }
                return out;
            },
            &skipped);
        // The modes are given back before any check or skip, so the file can be read and the next
        // init can empty the folder.
        QVERIFY(chmodPath(folder, 0755));
        QVERIFY(chmodPath(file, 0644));
        QVERIFY(chmodPath(dir_.path(), 0700));
        if (!o)
            QSKIP(qPrintable(skipped));

        QVERIFY(o->failure);
        // Every row, read or save, must come out as PermissionDenied.
        QCOMPARE(o->failure->number, err::PermissionDenied);
        QCOMPARE(o->slotsSet, 0);
        const QString expected = said.contains(QLatin1String("%1")) ? said.arg(folder) : said;
        // Only the start is fixed; the description may go on after it.
        QVERIFY2(o->failure->description.startsWith(expected), qPrintable(o->failure->description));
        QCOMPARE(readBytes(file), sample::file());
        FileId after = idOf(file);
        // The mode was changed by the test itself, so only the other fields must match.
        after.mode = before.mode; // given back above
        QVERIFY(after == before);
        QCOMPARE(entries(folder), QStringList{profileFileName()});
    }

    // Saved by root, the file stays its owner's, with its mode.
    void rootKeepsTheOwner()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("no user nobody to own the file");
        writeBytes(path_, lines("0", valueLines(57)));
        // The file is given to nobody, so a save by root must carry that owner over to the new
        // file.
        QCOMPARE(::chown(QFile::encodeName(path_).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        QVERIFY(chmodPath(path_, 0640));
        QVERIFY(!write(path_, sample::values()));
        const FileId after = idOf(path_);
        QCOMPARE(after.uid, nobody->pw_uid);
        QCOMPARE(after.gid, nobody->pw_gid);
        QCOMPARE(int(after.mode & 07777), 0640);
        QCOMPARE(readBytes(path_), sample::file());
    }

    // The whole file in one write, on the disk before it replaces the old one.
    void oneWriteThenSyncThenCommit()
    {
        // Nothing fails, so the recorded calls are a full save in order.
        FaultyDevice device(FaultyDevice::Nothing, FileFault::None);
        QVERIFY(!write(path_, sample::values(), &device));
        // The mode is set before any data, the whole file goes in one write of its full size, and
        // it reaches the disk before the commit.
        QCOMPARE(device.calls, (QStringList{QStringLiteral("open"), QStringLiteral("mode 600"),
                                            QStringLiteral("write %1").arg(sample::file().size()),
                                            QStringLiteral("sync"), QStringLiteral("commit")}));
        QCOMPARE(readBytes(path_), sample::file());
    }

    // The folder is not made: the save fails and the test folder stays empty.
    void saveIntoMissingFolder()
    {
        const QString path = dir_.filePath(QStringLiteral("gone/") + profileFileName());
        const std::optional<Failure> f = write(path, distinctRecord());
        QVERIFY(f);
        QCOMPARE(f->number, err::PathAccess);
        QVERIFY(entries(dir_.path()).isEmpty());
    }

    // Nothing stays open after a failure: descriptors come back and the next save works.
    void noChannelLeftOpen()
    {
        // 20 value lines are too few, so the first read fails with InputPastEnd.
        writeBytes(path_, lines("0", valueLines(20)));
        const int before = openDescriptors();

        // The reader must close the file even when it runs out of input.
        QCOMPARE(read(path_).failure->number, err::InputPastEnd);
        try {
            // A failure thrown by the callback at slot 3 must pass out of readProfile unchanged
            // and leave nothing open.
            readProfile(path_, [](int slot, const QString &) {
                if (slot == 3)
                    throw Failure{err::Internal, QStringLiteral("slot")};
            });
            QFAIL("the slot's failure was swallowed");
        } catch (const Failure &f) {
            QCOMPARE(f.number, err::Internal);
        }
        // Disk full after 50 bytes, so the save fails part-way.
        FaultyDevice device(FaultyDevice::Write, FileFault::DiskFull, 50);
        QCOMPARE(write(path_, distinctRecord(), &device)->number, err::DiskFull);
        Record bad = distinctRecord();
        bad[54] = QStringLiteral("😀");
        // The emoji cannot be saved, so this save fails before writing.
        QCOMPARE(write(path_, bad)->number, err::Unencodable);

        // After four failures the descriptor count is back where it began.
        QCOMPARE(openDescriptors(), before);
        // A normal save and read still work after the failures.
        QVERIFY(!write(path_, distinctRecord()));
        const ReadResult r = read(path_);
        QVERIFY(!r.failure);
        QCOMPARE(r.texts.size(), SlotCount);
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("fault");
        QTest::addColumn<qint64>("failAfter");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("oldFile");
        // Each fault is run twice: over an old file and where no file exists.
        for (bool old : {true, false}) {
            const char *tag = old ? "old file" : "no file";
            auto row = [&](const char *name, FaultyDevice::Step step, FileFault fault, qint64 after, int number) {
                QTest::addRow("%s, %s", name, tag) << int(step) << int(fault) << after << number << old;
            };
            row("cannot start: permission", FaultyDevice::Open, FileFault::PermissionDenied, 0, err::PermissionDenied);
            row("cannot start: disk full", FaultyDevice::Open, FileFault::DiskFull, 0, err::DiskFull);
            row("mode refused", FaultyDevice::Permissions, FileFault::PermissionDenied, 0, err::PermissionDenied);
            row("disk full at first byte", FaultyDevice::Write, FileFault::DiskFull, 0, err::DiskFull);
            // 101 bytes lands inside one of the file's lines, not on a line end.
            row("disk full part-way in a line", FaultyDevice::Write, FileFault::DiskFull, 101, err::DiskFull);
            row("device error part-way", FaultyDevice::Write, FileFault::DeviceIo, 250, err::DeviceIo);
            row("data does not reach the disk", FaultyDevice::Sync, FileFault::DeviceIo, 0, err::DeviceIo);
            row("disk full at sync", FaultyDevice::Sync, FileFault::DiskFull, 0, err::DiskFull);
            row("commit fails", FaultyDevice::Commit, FileFault::DeviceIo, 0, err::DeviceIo);
        }
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(int, step);
        QFETCH(int, fault);
        QFETCH(qint64, failAfter);
        QFETCH(int, number);
        QFETCH(bool, oldFile);
        const QByteArray old = lines("0", valueLines(57));
        if (oldFile)
            writeBytes(path_, old);

        FaultyDevice device(FaultyDevice::Step(step), FileFault(fault), failAfter);
        int thrown = 0;
        try {
            writeProfile(path_, sample::values(), device);
        } catch (const Failure &f) {
            ++thrown;
            QCOMPARE(f.number, number);
            QVERIFY(!f.description.isEmpty());
        }
        QCOMPARE(thrown, 1);
        // Commit is never reached unless it is the failing step: the writer stops at the first
        // failure.
        if (step != FaultyDevice::Commit)
            QCOMPARE(device.commits, 0);
        // The old file keeps its bytes and no temporary file is left; with no old file the folder
        // stays empty.
        if (oldFile) {
            QCOMPARE(readBytes(path_), old);
            QCOMPARE(entries(dir_.path()), QStringList{profileFileName()});
        } else {
            QVERIFY(entries(dir_.path()).isEmpty());
        }
    }

    void mode_data()
    {
        // oldMode -1 means no file before the save; newMode is the mode expected afterwards.
        QTest::addColumn<int>("oldMode"); // -1: no file before
        QTest::addColumn<int>("newMode");
        QTest::newRow("new file") << -1 << 0600;
        QTest::newRow("kept 0640") << 0640 << 0640;
        QTest::newRow("kept 0644") << 0644 << 0644;
        QTest::newRow("kept 0400") << 0400 << 0400;
    }
    void mode()
    {
        QFETCH(int, oldMode);
        QFETCH(int, newMode);
        // With the usual umask a new file would be 0644 unless the writer sees to it.
        const mode_t oldMask = ::umask(022);
        if (oldMode >= 0) {
            writeBytes(path_, "0\r\n");
            QCOMPARE(::chmod(QFile::encodeName(path_).constData(), mode_t(oldMode)), 0);
        }
        const std::optional<Failure> f = write(path_, sample::values());
        ::umask(oldMask);
        // A read-only old file is expected to be refused unless the test runs as root, whose
        // rights override the mode.
        if (oldMode >= 0 && !(oldMode & 0200) && ::geteuid() != 0) {
            // A user may not replace a file of theirs that they made read-only.
            QVERIFY(f);
            QCOMPARE(f->number, 70);
            QCOMPARE(readBytes(path_), QByteArray("0\r\n"));
            return;
        }
        QVERIFY(!f);
        QCOMPARE(int(modeOf(path_)), newMode);
        // The first five bytes are the header, its CR LF and the start of the sample's first
        // value, showing the sample was written.
        QCOMPARE(readBytes(path_).left(5), QByteArray("0\r\n\x8E\x52"));
    }

    // The description names the slot, the character and its code point; slot 0 has no label in
    // these descriptions, so it is given by its number.
    void refusesUnencodable_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("description");
        QTest::newRow("emoji in the site description")
            << 54 << QStringLiteral("日記です😀")
            << QStringLiteral("「サイトの説明」の「😀」(U+1F600) は NAME.txt に保存できません。");
        QTest::newRow("𠮷 in a derived slot") << 0 << QStringLiteral("𠮷田太郎")
                                             << QStringLiteral("「欄 0」の「𠮷」(U+20BB7) は NAME.txt に保存できません。");
        QTest::newRow("latin letter after a line break")
            << 51 << QStringLiteral("a\r\ncafé") << QStringLiteral("「サイトのタイトル」の「é」(U+00E9) は NAME.txt に保存できません。");
        // The code page would take these and give back others, or nothing.
        QTest::newRow("yen sign, which would read back as a backslash")
            << 23 << QStringLiteral("9-9-9 \u00A5") << QStringLiteral("「番地」の「¥」(U+00A5) は NAME.txt に保存できません。");
        QTest::newRow("overline, which would read back as a tilde")
            << 35 << QStringLiteral("会社員\u203E") << QStringLiteral("「職業」の「‾」(U+203E) は NAME.txt に保存できません。");
        // A character outside the BMP made from its code point; the description gives only the
        // code point, not the character.
        QTest::newRow("tag character, which would vanish")
            << 54 << (QStringLiteral("旗") + QStringView(QChar::fromUcs4(0xE0067)).toString())
            << QStringLiteral("「サイトの説明」の見えない文字 (U+E0067) は NAME.txt に保存できません。");
    }
    void refusesUnencodable()
    {
        QFETCH(int, slot);
        QFETCH(QString, value);
        QFETCH(QString, description);
        const QByteArray old = lines("0", valueLines(57));
        writeBytes(path_, old);
        Record values = sample::values();
        values[std::size_t(slot)] = value;
        // A later slot of the same kind is not the one named (entries are checked before
        // derived values, so an entry's fault is named where it was typed).
        values[std::count(InputSlots.begin(), InputSlots.end(), slot) ? 56 : 46] = QStringLiteral("한");

        const std::optional<Failure> f = write(path_, values);
        QVERIFY(f);
        QCOMPARE(f->number, err::Unencodable);
        QCOMPARE(f->description, description);
        // A refused save keeps the old file's bytes and leaves nothing beside it.
        QCOMPARE(readBytes(path_), old);
        QCOMPARE(entries(dir_.path()), QStringList{profileFileName()});
    }

    // The worked example as an editor elsewhere saves it reads as the example.
    void workedExampleFromElsewhere_data()
    {
        // The sample's values as other editors save them: code page 932 with LF, UTF-8 with and
        // without a mark, UTF-16 in both byte orders.
        QTest::addColumn<QByteArray>("bytes");
        const Record values = sample::values();
        const QStringList texts(values.begin(), values.end());
        const QString crlf = textLines(texts), lf = textLines(texts, QStringLiteral("\n"));
        QByteArray cp932Lf = sample::file();
        // Only the line ends change; the code page bytes stay the sample's own.
        cp932Lf.replace("\r\n", "\n");
        QTest::newRow("code page 932, LF-ended") << cp932Lf;
        QTest::newRow("UTF-8") << crlf.toUtf8();
        QTest::newRow("UTF-8, LF-ended") << lf.toUtf8();
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + crlf.toUtf8();
        QTest::newRow("UTF-16LE") << utf16(crlf, false);
        QTest::newRow("UTF-16BE, LF-ended") << utf16(lf, true);
    }
    void workedExampleFromElsewhere()
    {
        QFETCH(QByteArray, bytes);
        const Record values = sample::values();
        writeBytes(path_, bytes);
        const ReadResult r = read(path_);
        QVERIFY(!r.failure);
        QCOMPARE(r.texts, QStringList(values.begin(), values.end()));
        // Saved, it is the example's own file, and the one from elsewhere is kept.
        QVERIFY(!write(path_, values));
        QCOMPARE(readBytes(path_), sample::file());
        // The copy from elsewhere is kept under the name with "~", byte for byte.
        QCOMPARE(readBytes(path_ + QLatin1Char('~')), bytes);
    }

    // A file the program wrote reads as it always did, even when its bytes are also
    // well-formed UTF-8: ﾃｽ is C3 BD in code page 932, ý in UTF-8.
    void ownFileThatIsAlsoUtf8()
    {
        Record entries;
        entries[54] = QStringLiteral("ﾃｽ");
        // Only slot 54 is entered; deriveRecord fills the derived slots, so the file is exactly
        // one the program would write.
        const Record values = deriveRecord(entries);
        QVERIFY(!write(path_, values));
        const QByteArray own = readBytes(path_);
        QVERIFY(own.contains("\xC3\xBD"));
        // The same bytes are also valid UTF-8, so only the reader's check against the program's
        // own derivation can pick the code page.
        QVERIFY(isUtf8(own));
        ReadResult r = read(path_);
        QVERIFY(!r.failure);
        QCOMPARE(r.texts, QStringList(values.begin(), values.end()));

        // The same bytes with a derived value that the entries do not give: not the
        // program's, so UTF-8.
        QList<QByteArray> l = fileLines(own);
        // l[0] is the header, so l[1] is slot 0, a derived value; with "x" added it no longer
        // follows from the entries.
        l[1] += "x";
        writeBytes(path_, l.join("\r\n") + "\r\n");
        r = read(path_);
        QVERIFY(!r.failure);
        // Read as UTF-8, slot 54 becomes ý.
        QCOMPARE(r.texts.value(54), QStringLiteral("ý"));
        // Slot 0 keeps its added x, read in the same encoding as the rest.
        QCOMPARE(r.texts.value(0), values[0] + QStringLiteral("x"));
    }

    // A file the reader could not take whole, or took as something else than the program
    // writes, is kept beside the new one, byte for byte and with its mode.
    void backup_data()
    {
        // kept is true where the old file differs from what the program itself writes, so saving
        // over it would lose something.
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<bool>("kept");
        QList<QByteArray> v = valueLines(57);
        QTest::newRow("the program's own file") << sample::file() << false;
        QTest::newRow("the format, made by hand") << lines("0", valueLines(57)) << false;
        QTest::newRow("LF-ended") << lines("0", valueLines(57), "\n", "\n") << true;
        QTest::newRow("one line short: 62") << lines("0", valueLines(56)) << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("header only") << QByteArray("0\r\n") << true;
        // Line v3 gets bytes the code page cannot read.
        v[3] = "\xFF\x85\x40";
        QTest::newRow("bytes that are not code page 932") << lines("0", v) << true;
        QTest::newRow("lines past the last") << lines("0", valueLines(60)) << true;
        QTest::newRow("no final CR LF") << lines("0", valueLines(57), "\r\n", "") << true;
        QStringList t = valueTexts(57);
        t[1] = QStringLiteral("山田");
        QTest::newRow("UTF-8") << textLines(t).toUtf8() << true;
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + textLines(valueTexts(57)).toUtf8() << true;
        QTest::newRow("UTF-16") << utf16(textLines(t), false) << true;
    }
    void backup()
    {
        QFETCH(QByteArray, old);
        QFETCH(bool, kept);
        writeBytes(path_, old);
        // Both the new file and any backup must keep this mode.
        QVERIFY(chmodPath(path_, 0640));
        QVERIFY(!write(path_, sample::values()));
        QCOMPARE(readBytes(path_), sample::file());
        QCOMPARE(int(modeOf(path_)), 0640);
        const QString backup = path_ + QLatin1Char('~');
        if (!kept) {
            QCOMPARE(entries(dir_.path()), QStringList{profileFileName()});
            return;
        }
        QCOMPARE(entries(dir_.path()), (QStringList{profileFileName(), profileFileName() + QLatin1Char('~')}));
        QCOMPARE(readBytes(backup), old);
        QCOMPARE(int(modeOf(backup)), 0640);
        // The next save replaces a file of the program's own: no second backup.
        QVERIFY(!write(path_, distinctRecord()));
        QCOMPARE(entries(dir_.path()).size(), 2);
        QCOMPARE(readBytes(backup), old);
    }

    // An earlier backup is the user's until they remove it: the next one takes a new name.
    void backupNeverReplacesABackup()
    {
        // "~" and "~2" are taken, so the backup must go to "~3".
        writeBytes(path_ + QLatin1Char('~'), "first");
        writeBytes(path_ + QStringLiteral("~2"), "second");
        const QByteArray old = lines("0", valueLines(57), "\n", "\n");
        writeBytes(path_, old);
        QVERIFY(!write(path_, sample::values()));
        QCOMPARE(readBytes(path_ + QLatin1Char('~')), QByteArray("first"));
        QCOMPARE(readBytes(path_ + QStringLiteral("~2")), QByteArray("second"));
        QCOMPARE(readBytes(path_ + QStringLiteral("~3")), old);
        QCOMPARE(entries(dir_.path()).size(), 4);
    }

    // Through a link the file it points to is kept, beside that file; the link stays.
    void backupBesideTheLinkedFile()
    {
        // The target is one line short, so a backup is needed; it must go beside the target in
        // real/, not beside the link.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("real")));
        const QString real = dir_.filePath(QStringLiteral("real/NAME.txt"));
        const QByteArray old = lines("0", valueLines(56));
        writeBytes(real, old);
        QVERIFY(QFile::link(real, path_));
        QVERIFY(!write(path_, sample::values()));
        QCOMPARE(linkText(path_), real);
        QCOMPARE(readBytes(real), sample::file());
        QCOMPARE(readBytes(real + QLatin1Char('~')), old);
        QCOMPARE(entries(dir_.path()), (QStringList{profileFileName(), QStringLiteral("real")}));
    }

    // A file its owner may replace but not read cannot be copied: it is kept as a second
    // name of the file itself, so its bytes, mode and owner stay whatever they were.
    void unreadableFileKeptAsASecondName()
    {
        QVERIFY(chmodPath(dir_.path(), 0755));
        const QString folder = dir_.filePath(QStringLiteral("f"));
        QVERIFY(QDir().mkdir(folder));
        // Open to everyone, so the user run as nobody may make and rename names in it.
        QVERIFY(chmodPath(folder, 0777));
        const QString file = folder + QStringLiteral("/") + profileFileName();
        const QByteArray old = lines("0", valueLines(57), "\n", "\n");
        writeBytes(file, old);
        // Write-only for its owner: the file may be replaced but not read, so it cannot be copied
        // to a backup.
        QVERIFY(chmodPath(file, 0200));
        // As root the file is given to nobody, the user the save runs as; otherwise the test's own
        // user already owns it.
        if (::geteuid() == 0)
            if (const passwd *nobody = ::getpwnam("nobody"))
                QCOMPARE(::chown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        const FileId before = idOf(file);
        QString skipped;
        const std::optional<Outcome> o = runUnprivileged(
            [&] {
                Outcome out;
                out.failure = write(file, distinctRecord());
                return out;
            },
            &skipped);
        QVERIFY(chmodPath(dir_.path(), 0700));
        if (!o)
            QSKIP(qPrintable(skipped));
        QVERIFY2(!o->failure, o->failure ? qPrintable(o->failure->description) : "");
        const QString backup = file + QLatin1Char('~');
        FileId kept = idOf(backup);
        // The same inode, mode and owner show the backup is another name for the old file itself,
        // not a copy.
        QCOMPARE(kept.ino, before.ino);
        QCOMPARE(kept.mode, before.mode);
        QCOMPARE(kept.uid, before.uid);
        // The backup is made readable only so the test can compare its bytes.
        QVERIFY(chmodPath(backup, 0600));
        QCOMPARE(readBytes(backup), old);
        QVERIFY(chmodPath(file, 0600));
        QCOMPARE(entries(folder), (QStringList{profileFileName(), profileFileName() + QLatin1Char('~')}));
    }

    // A save that fails leaves the old file, and no backup beside it.
    void failedSaveLeavesNoBackup_data()
    {
        // The old file is LF-ended, a file that a successful save would back up.
        QTest::addColumn<int>("step");
        QTest::newRow("disk full at write") << int(FaultyDevice::Write);
        QTest::newRow("sync fails") << int(FaultyDevice::Sync);
        QTest::newRow("commit fails") << int(FaultyDevice::Commit);
    }
    void failedSaveLeavesNoBackup()
    {
        QFETCH(int, step);
        const QByteArray old = lines("0", valueLines(57), "\n", "\n");
        writeBytes(path_, old);
        // failAfter stays 0, so at the Write step not one byte is written.
        FaultyDevice device(FaultyDevice::Step(step), FileFault::DiskFull);
        // Whichever step fails, the old file stays and no "~" backup appears.
        QVERIFY(write(path_, sample::values(), &device));
        QCOMPARE(readBytes(path_), old);
        QCOMPARE(entries(dir_.path()), QStringList{profileFileName()});
    }
};

// A test runner with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profilefile.moc"
