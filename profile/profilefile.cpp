#include "profile/profilefile.h"

#include "profile/cp932.h"
#include "profile/derivation.h"
#include "profile/filefault.h"
#include "profile/fileprobe.h"
#include "profile/filestamp.h"
#include "profile/savedevice.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mq {

namespace {

constexpr int LineCount = SlotCount + 1; // header and the values

// The file keeps one line per slot, so line breaks inside a value are stored as lone LFs,
// which the reader keeps in the line's text.
QString storedForm(const QString &value)
{
    if (!value.contains(u'\r'))
        return value;
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

Failure unencodable(int slot, const QString &text, qsizetype index)
{
    char32_t code = text.at(index).unicode();
    QString shown = text.mid(index, 1);
    bool lone = false;
    if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(index), text.at(index + 1));
        shown = text.mid(index, 2);
    } else if (text.at(index).isSurrogate()) {
        shown = QString(QChar::ReplacementCharacter);
        lone = true;
    }
    const QString hex = QString::number(quint32(code), 16).toUpper().rightJustified(4, u'0');
    // A tag character and the like would show as nothing between the brackets.
    if (!lone && !QChar::isPrint(code))
        return {err::Unencodable, QStringLiteral("「%1」の見えない文字 (U+%2) は %3 に保存できません。")
                                      .arg(slotCaption(slot), hex, profileFileName())};
    return {err::Unencodable, QStringLiteral("「%1」の「%2」(U+%3) は %4 に保存できません。")
                                  .arg(slotCaption(slot), shown, hex, profileFileName())};
}

// The whole file, or the report of the first value it cannot hold.
QByteArray encodeProfile(const Record &values)
{
    QString text = QStringLiteral("0\r\n");
    for (const QString &value : values)
        text += storedForm(value) + QStringLiteral("\r\n");
    cp932::Encoded encoded = cp932::encode(text);
    if (!encoded.ok()) {
        // The entries first: a character that cannot be stored is named where the user
        // typed it, not in a derived value that merely repeats it.
        auto check = [&](int slot) {
            const QString value = storedForm(values[std::size_t(slot)]);
            const cp932::Encoded one = cp932::encode(value);
            if (!one.ok())
                throw unencodable(slot, value, one.unencodable);
        };
        for (int slot : InputSlots)
            check(slot);
        for (int slot : DerivedSlots)
            check(slot);
        throw Failure{err::Internal, QStringLiteral("内部エラーが発生しました。")};
    }
    if (encoded.bytes.size() > MaxProfileBytes)
        throw tooLargeContents(encoded.bytes.size(), MaxProfileBytes);
    return std::move(encoded.bytes);
}

// Closes on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

private:
    int fd_;
};

// Drops an unfinished save on every way out, exceptions included.
class CancelGuard
{
public:
    explicit CancelGuard(SaveDevice &device) : device_(device) {}
    ~CancelGuard()
    {
        if (armed_)
            device_.cancel();
    }
    void release() { armed_ = false; }
    CancelGuard(const CancelGuard &) = delete;
    CancelGuard &operator=(const CancelGuard &) = delete;

private:
    SaveDevice &device_;
    bool armed_ = true;
};

// What a file's bytes are. The format is code page 932; the others are what an editor
// elsewhere may have saved the file as, read as what they are.
enum class Encoding { Cp932, Utf8, Utf8Mark, Utf16LE, Utf16BE };

bool hasUtf8Mark(QByteArrayView b)
{
    return b.size() >= 3 && uchar(b[0]) == 0xEF && uchar(b[1]) == 0xBB && uchar(b[2]) == 0xBF;
}

bool hasUtf16Mark(QByteArrayView b, bool bigEndian)
{
    return b.size() >= 2 && uchar(b[0]) == (bigEndian ? 0xFE : 0xFF) && uchar(b[1]) == (bigEndian ? 0xFF : 0xFE);
}

// The length of the well-formed UTF-8 sequence at `p`, or 0.
qsizetype utf8Sequence(const unsigned char *p, qsizetype left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    qsizetype n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED) // no surrogates
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (left < n || p[1] < lo || p[1] > hi)
        return 0;
    for (qsizetype i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return n;
}

// Well-formed UTF-8 with at least one character beyond ASCII.
bool isUtf8BeyondAscii(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    bool beyond = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype n = utf8Sequence(p + i, bytes.size() - i);
        if (n == 0)
            return false;
        beyond = beyond || n > 1;
        i += n;
    }
    return beyond;
}

// Any byte sequence that is not UTF-8 reads as ・, as one that is not code page 932 does.
QString decodeUtf8(const unsigned char *p, qsizetype size)
{
    QString text;
    qsizetype run = 0; // start of the well-formed stretch not yet taken
    for (qsizetype i = 0; i < size;) {
        const qsizetype n = utf8Sequence(p + i, size - i);
        if (n > 0) {
            i += n;
            continue;
        }
        text += QString::fromUtf8(reinterpret_cast<const char *>(p + run), i - run);
        text += QChar(cp932::InvalidMark);
        run = ++i;
    }
    text += QString::fromUtf8(reinterpret_cast<const char *>(p + run), size - run);
    return text;
}

// The code units after the byte-order mark; an odd last byte is a unit of its own, ・.
std::u16string utf16Units(QByteArrayView bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(size_t(bytes.size() / 2));
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype i = 2;
    for (; i + 1 < bytes.size(); i += 2)
        units += bigEndian ? char16_t(p[i] << 8 | p[i + 1]) : char16_t(p[i + 1] << 8 | p[i]);
    if (i < bytes.size())
        units += cp932::InvalidMark;
    return units;
}

// A lone surrogate reads as ・.
QString decodeUtf16(const char16_t *p, qsizetype size)
{
    QString text(reinterpret_cast<const QChar *>(p), size);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar(cp932::InvalidMark);
    }
    return text;
}

// Hands the header-less lines over as they come; 62 when they end early. A line ends at a
// CR, or a CR LF; a lone LF stays in the line's text, since that is how the writer keeps a
// value's line breaks. Only a text with no CR at all but with LFs, which the writer never
// makes, is an LF-ended copy of the format (a Linux editor's, git's), and ends lines at LFs.
template <typename Unit, typename Take>
void splitLines(const Unit *data, qsizetype size, Take take)
{
    const bool lfEnded = std::find(data, data + size, Unit('\r')) == data + size
        && std::find(data, data + size, Unit('\n')) != data + size;
    const Unit lineEnd = lfEnded ? Unit('\n') : Unit('\r');
    qsizetype pos = 0;
    for (int line = 0; line < LineCount; ++line) {
        if (pos >= size)
            throw Failure{err::InputPastEnd, QStringLiteral("ファイルにこれ以上データがありません。"
                                                            "内容更新で保存するときは、今のファイルを"
                                                            "名前の後ろに ~ を付けて同じフォルダーに残します。")};
        const qsizetype end = qsizetype(std::find(data + pos, data + size, lineEnd) - data);
        const Unit *const text = data + pos;
        const qsizetype length = end - pos;
        pos = end;
        if (pos < size) { // the line end, and an LF right after a CR
            ++pos;
            if (!lfEnded && pos < size && data[pos] == Unit('\n'))
                ++pos;
        }
        if (line > 0)
            take(line - 1, text, length);
    }
}

// What the program writes for `values` read from a file, or empty when it writes nothing
// (a value the format cannot hold).
QByteArray writtenFor(const Record &values)
{
    try {
        return encodeProfile(values);
    } catch (const Failure &) {
        return QByteArray();
    }
}

// The file is what the program writes: exactly, or cut after the last line's CR, where
// the reader stops.
bool sameAsWritten(QByteArrayView bytes, const QByteArray &written)
{
    return !written.isEmpty()
        && (written == bytes
            || (bytes.endsWith('\r') && written.size() == bytes.size() + 1 && written.startsWith(bytes)));
}

// A file of the format read as code page 932: the values, or nothing when it ends early.
std::optional<Record> cp932Values(QByteArrayView bytes)
{
    Record values;
    try {
        splitLines(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                   [&](int slot, const unsigned char *text, qsizetype n) {
                       values[std::size_t(slot)] = cp932::decode(QByteArrayView(text, n));
                   });
    } catch (const Failure &) {
        return std::nullopt;
    }
    return values;
}

// Code page 932 text of kanji or kana is almost never well-formed UTF-8, while Japanese
// UTF-8 is often well-formed code page 932 (山田 reads as 螻ｱ逕ｰ). So a file that is
// well-formed UTF-8 beyond ASCII is UTF-8, unless it is exactly the file the program writes
// for its code page 932 reading, derived values and all: every file the program wrote reads
// as it always did.
Encoding encodingOf(QByteArrayView bytes)
{
    if (hasUtf8Mark(bytes))
        return Encoding::Utf8Mark;
    if (hasUtf16Mark(bytes, false))
        return Encoding::Utf16LE;
    if (hasUtf16Mark(bytes, true))
        return Encoding::Utf16BE;
    if (!isUtf8BeyondAscii(bytes))
        return Encoding::Cp932;
    const std::optional<Record> asCp932 = cp932Values(bytes);
    if (asCp932 && sameAsWritten(bytes, writtenFor(deriveRecord(*asCp932))))
        return Encoding::Cp932;
    return Encoding::Utf8;
}

// How much of a file to take: the lines the reader uses, or all of it.
enum class Extent { UsedLines, Whole };

// The bytes of the file at `path`, never more than the largest file read. `stamp`, if
// given, gets the state of the file read, or Absent with a 53. Throws Failure.
QByteArray readFileBytes(const QString &path, Extent extent, FileStamp *stamp = nullptr)
{
    auto fail = [&](FileFault fault) { return failureFor(fault, Operation::Read, path); };
    // Looked at before it is opened: a pipe or a device by that name would hang start-up
    // at the open or the read, and a huge file would take it all into memory.
    const PathState state = probePath(path);
    switch (state.kind) {
    case PathState::Absent:
        if (stamp)
            *stamp = {FileStamp::Kind::Absent, 0, {}};
        throw fail(FileFault::Missing);
    case PathState::Unreachable:
        // Named is the folder the file is in, the one a link points into.
        throw failureFor(unreachableFault(state), Operation::Read, saveTarget(path));
    case PathState::Other:
        throw fail(FileFault::NotAFile);
    case PathState::Regular:
        break;
    }
    if (state.size > MaxProfileBytes)
        throw tooLargeFile(path, state.size, MaxProfileBytes, Operation::Read);

    // Nonblocking, in case a pipe took the file's place since it was looked at.
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        throw fail(faultFromErrno(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw fail(faultFromErrno(errno));
    if (!S_ISREG(st.st_mode))
        throw fail(FileFault::NotAFile);
    // Only the first 58 lines are ever used: stop at the CR that ends the last of them,
    // and never take in more than the largest file read. A file without 58 CRs is read to
    // its end, since whether it has a CR at all decides where its lines end; so is a
    // UTF-16 one, whose CRs are not single bytes.
    QByteArray bytes(MaxProfileBytes + 1, Qt::Uninitialized);
    qsizetype kept = 0;
    qsizetype counted = 0;
    int lineEnds = 0;
    bool utf16 = false;
    while (lineEnds < LineCount && kept < bytes.size()) {
        const size_t room = size_t(std::min<qsizetype>(64 * 1024, bytes.size() - kept));
        const ssize_t n = ::read(fd.get(), bytes.data() + kept, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw fail(faultFromErrno(errno));
        if (n == 0)
            break;
        kept += n;
        if (extent == Extent::Whole)
            continue;
        utf16 = utf16 || hasUtf16Mark(QByteArrayView(bytes.constData(), kept), false)
            || hasUtf16Mark(QByteArrayView(bytes.constData(), kept), true);
        while (!utf16 && counted < kept && lineEnds < LineCount)
            if (bytes.at(counted++) == '\r')
                ++lineEnds;
        if (lineEnds == LineCount)
            kept = counted;
    }
    // It grew past the limit after it was looked at.
    if (lineEnds < LineCount && kept > MaxProfileBytes)
        throw tooLargeFile(path, ::fstat(fd.get(), &st) == 0 ? qint64(st.st_size) : kept, MaxProfileBytes,
                           Operation::Read);
    bytes.truncate(kept);
    if (stamp) // from the file read, whatever has taken its name since; what was read is not read again
        *stamp = stampOfOpenFile(fd.get(), bytes);
    return bytes;
}

// Puts the change of names in `folder` on the disk. A folder that may be written but not
// read cannot be opened for that; the save goes on, as the save device's does.
bool syncFolder(const QByteArray &folder)
{
    const Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL: a file system that cannot sync a folder.
    return fd.get() < 0 || ::fsync(fd.get()) == 0 || errno == EINVAL;
}

// The name of the n-th backup of `target`: NAME.txt~, NAME.txt~2, NAME.txt~3 ...
QByteArray backupName(const QByteArray &target, int n)
{
    return target + '~' + (n == 1 ? QByteArray() : QByteArray::number(n));
}

// Whether the file at `path` is exactly what the program writes for what the reader reads
// from it. Anything else (read in part or not at all, another encoding, LF line ends,
// bytes that are not code page 932, lines past the last) may hold more than the reader
// made of it. `bytes` gets the file when it could be read.
bool isOwnFile(const QString &path, std::optional<QByteArray> &bytes)
{
    try {
        bytes = readFileBytes(path, Extent::Whole);
        Record values;
        parseProfile(*bytes, [&](int slot, const QString &text) { values[std::size_t(slot)] = text; });
        return writtenFor(values) == *bytes;
    } catch (const Failure &) {
        return false;
    }
}

Failure notKept(const QString &target, const Failure &why)
{
    return {why.number, QStringLiteral("保存できません。今のファイル「%1」を、上書きする前に残しておけませんでした。").arg(target)
                            + why.description};
}

// Fills `fd` with the old file's `bytes`, its mode and (saved by root) its owner, and puts
// them on the disk; errno tells why not.
bool fillCopy(int fd, const QByteArray &bytes, unsigned mode, const QByteArray &from)
{
    if (::fchmod(fd, mode_t(mode)) != 0)
        return false;
    struct stat old {};
    if (::stat(from.constData(), &old) == 0 && old.st_uid != ::geteuid())
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed to: the copy is the saver's, with the mode the file had.
        }
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t w = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            if (w == 0)
                errno = ENOSPC;
            return false;
        }
        at += w;
    }
    return ::fsync(fd) == 0;
}

// Keeps the file `target` under the first free backup name, on the disk, before the save
// replaces it: a copy of its `bytes`, or, when it could not be read, a second name of the
// file itself. A copy is made whole in an unnamed file and named only then, so that a kill
// part-way leaves no half backup (a file system without unnamed files gets the name
// first). An earlier backup is never replaced. Returns the name given. Throws Failure.
QByteArray keepBackup(const QString &target, const std::optional<QByteArray> &bytes, unsigned mode)
{
    const QByteArray from = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    auto fail = [&](int e) { return notKept(target, failureFor(faultFromErrno(e), Operation::Write, target)); };
    // An unnamed copy can be named only through /proc by anyone but root: without it, the
    // named way below.
    const bool canName = ::access("/proc/self/fd", F_OK) == 0;
    const Descriptor unnamed(bytes && canName ? ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1);
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(unnamed.get());
    if (unnamed.get() >= 0 && !fillCopy(unnamed.get(), *bytes, mode, from))
        throw fail(errno);
    for (int n = 1; n < 1000; ++n) {
        const QByteArray name = backupName(from, n);
        if (unnamed.get() >= 0) {
            int r = ::linkat(unnamed.get(), "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
            if (r != 0 && (errno == EPERM || errno == ENOENT)) // linking a descriptor is root's
                r = ::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
            if (r != 0) {
                if (errno == EEXIST)
                    continue;
                throw fail(errno);
            }
        } else if (!bytes) {
            if (::link(from.constData(), name.constData()) != 0) {
                if (errno == EEXIST)
                    continue;
                throw fail(errno);
            }
        } else {
            const Descriptor fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (fd.get() < 0) {
                if (errno == EEXIST)
                    continue;
                throw fail(errno);
            }
            if (!fillCopy(fd.get(), *bytes, mode, from)) {
                const int e = errno;
                ::unlink(name.constData());
                throw fail(e);
            }
        }
        if (!syncFolder(folder))
            throw fail(errno);
        return name;
    }
    throw fail(EEXIST);
}

// The file at `path` as an identity, to tell whether a failed commit replaced it.
std::optional<std::pair<dev_t, ino_t>> identity(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return std::pair(st.st_dev, st.st_ino);
}

} // namespace

QString profileFileName()
{
    return QStringLiteral("NAME.txt");
}

void parseProfile(QByteArrayView bytes, const std::function<void(int, const QString &)> &setSlot)
{
    // What follows the 58th CR is never read, nor looked at to tell the encoding: all the
    // bytes read the same as the part readProfile takes.
    if (!hasUtf16Mark(bytes, false) && !hasUtf16Mark(bytes, true)) {
        int lineEnds = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\r' && ++lineEnds == LineCount) {
                bytes = bytes.first(i + 1);
                break;
            }
    }
    const auto *const data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    const Encoding encoding = encodingOf(bytes);
    switch (encoding) {
    case Encoding::Cp932:
        splitLines(data, size, [&](int slot, const unsigned char *text, qsizetype n) {
            setSlot(slot, cp932::decode(QByteArrayView(text, n)));
        });
        return;
    case Encoding::Utf8:
    case Encoding::Utf8Mark: {
        const qsizetype skip = encoding == Encoding::Utf8Mark ? 3 : 0;
        splitLines(data + skip, size - skip,
                   [&](int slot, const unsigned char *text, qsizetype n) { setSlot(slot, decodeUtf8(text, n)); });
        return;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const std::u16string units = utf16Units(bytes, encoding == Encoding::Utf16BE);
        splitLines(units.data(), qsizetype(units.size()),
                   [&](int slot, const char16_t *text, qsizetype n) { setSlot(slot, decodeUtf16(text, n)); });
        return;
    }
    }
}

void readProfile(const QString &path, const std::function<void(int, const QString &)> &setSlot, FileStamp *stamp)
{
    // Closed before any slot is set, so nothing a slot does can keep it open.
    const QByteArray bytes = readFileBytes(path, Extent::UsedLines, stamp);
    parseProfile(bytes, setSlot);
}

void writeProfile(const QString &path, const Record &values, FileStamp *stamp)
{
    const std::unique_ptr<SaveDevice> device = makeSaveFile();
    writeProfile(path, values, *device, stamp);
}

void writeProfile(const QString &path, const Record &values, SaveDevice &device, FileStamp *stamp)
{
    // Every value is converted before the file is touched: a refusal leaves it as it was.
    const QByteArray bytes = encodeProfile(values);

    // The folder faults name the folder the new file goes to, the one a link points into.
    const QString target = saveTarget(path);
    auto report = [&](FileFault fault) { return failureFor(fault, Operation::Write, target); };
    // What stands there now: what the reader refuses is not the user's profile, and may be
    // something else of value (a device, a pipe another program reads, a file put there by
    // mistake), so it stays as it is. Looked at without opening it, so a pipe never blocks.
    const PathState old = probePath(path);
    switch (old.kind) {
    case PathState::Unreachable:
        throw report(unreachableFault(old));
    case PathState::Other:
        throw report(FileFault::NotAFile);
    case PathState::Regular:
        if (old.size > MaxProfileBytes)
            throw tooLargeFile(path, old.size, MaxProfileBytes, Operation::Write);
        break;
    case PathState::Absent:
        break;
    }
    // It holds a password and a bank account: a new file is for its owner only, and an
    // existing one keeps the mode its owner gave it.
    const unsigned mode = old.kind == PathState::Regular ? old.mode : 0600u;

    if (!device.open(path))
        throw report(device.fault());
    CancelGuard guard(device);
    auto fail = [&]() -> Failure {
        const FileFault fault = device.fault();
        device.cancel();
        guard.release();
        return report(fault);
    };
    if (!device.setMode(mode))
        throw fail();
    if (device.write(bytes.constData(), bytes.size()) != bytes.size())
        throw fail();
    if (!device.sync())
        throw fail();
    // What the reader could not take whole, or took as something else than the program
    // writes, is kept beside the new file before it is replaced (README.md, NAME.txt).
    QByteArray backup;
    std::optional<std::pair<dev_t, ino_t>> replaced;
    if (old.kind == PathState::Regular) {
        std::optional<QByteArray> oldBytes;
        if (!isOwnFile(path, oldBytes)) {
            replaced = identity(QFile::encodeName(target));
            backup = keepBackup(target, oldBytes, mode); // on failure the guard drops the new file
        }
    }
    guard.release();
    if (!device.commit()) {
        const FileFault fault = device.fault();
        device.cancel();
        // Not replaced after all: the backup is a needless second copy.
        if (!backup.isEmpty() && replaced && identity(QFile::encodeName(target)) == replaced)
            ::unlink(backup.constData());
        throw report(fault);
    }
    // What was written, not what is there a moment later: another program's file that
    // took its place meanwhile is then seen as a change.
    if (stamp)
        *stamp = stampOfBytes(bytes);
}

} // namespace mq
