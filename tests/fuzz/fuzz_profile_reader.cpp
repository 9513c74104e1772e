// libFuzzer target for the whole reading path: the bytes become a NAME.txt on disk, which
// readProfile must take to 57 slots set in order, or to number 62 after the ones read, and
// never to a crash. What it reads must be what the parser makes of all the bytes (the
// reader stops early only where nothing changes); a save of it must keep the old file
// beside the new one unless the new one is the old one byte for byte; and a save of the
// values derived from it, as the editor saves, must read back as stored.
#include "profile/cp932.h"
#include "profile/derivation.h"
#include "profile/failure.h"
#include "profile/profilefile.h"
#include "profile/record.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Reading
{
    mq::Record values;
    int count = 0;
    std::optional<int> failure;
};

template <typename Read>
Reading take(Read read)
{
    Reading r;
    try {
        read([&](int slot, const QString &text) {
            if (slot != r.count++ || slot >= mq::SlotCount)
                std::abort();
            r.values[std::size_t(slot)] = text;
        });
    } catch (const mq::Failure &f) {
        r.failure = f.number;
    }
    return r;
}

bool operator==(const Reading &a, const Reading &b)
{
    return a.count == b.count && a.failure == b.failure && a.values == b.values;
}

QByteArray fileBytes(const QByteArray &path)
{
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("\0missing", 8);
    return f.readAll();
}

void putFile(const QByteArray &path, const uint8_t *data, size_t size)
{
    ::unlink(path.constData());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size) || ::close(fd) != 0)
        std::abort();
}

QByteArray folder;

void removeFolder()
{
    for (const char *name : {"/NAME.txt", "/NAME.txt~"})
        ::unlink((folder + name).constData());
    ::rmdir(folder.constData());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (folder.isEmpty()) {
        // Each run saves with fsync: a folder in memory keeps that quick.
        const char *tmp = std::getenv("TMPDIR");
        const char *base = tmp && *tmp ? tmp : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        QByteArray pattern = QByteArray(base) + "/mq-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        std::atexit(removeFolder);
    }
    const QByteArray path = folder + "/NAME.txt";
    const QByteArray backup = path + "~";
    const QString name = QFile::decodeName(path);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    putFile(path, data, size);
    ::unlink(backup.constData());

    const Reading read = take([&](const auto &set) { mq::readProfile(name, set); });
    if (read.failure ? *read.failure != mq::err::InputPastEnd || read.count >= mq::SlotCount
                     : read.count != mq::SlotCount)
        std::abort();
    if (!(read == take([&](const auto &set) { mq::parseProfile(bytes, set); })))
        std::abort();
    // A save of what was read: the old file is kept beside the new one unless the new one
    // is the old one byte for byte.
    try {
        mq::writeProfile(name, read.values);
    } catch (const mq::Failure &f) {
        // Only a value the format cannot hold, or a file too large, stops it; the old file
        // stays as it was, with no backup.
        if ((f.number != mq::err::Unencodable && f.number != mq::err::TooLarge) || fileBytes(path) != bytes
            || ::access(backup.constData(), F_OK) == 0)
            std::abort();
        return 0;
    }
    const bool kept = ::access(backup.constData(), F_OK) == 0;
    if (kept ? fileBytes(backup) != bytes : fileBytes(path) != bytes)
        std::abort();

    // What the program itself saves, the values derived from those entries, reads back as
    // stored: the value, or its Windows look-alike, which a second save keeps as it is.
    const mq::Record derived = mq::deriveRecord(read.values);
    mq::Record stored;
    for (int i = 0; i < mq::SlotCount; ++i) {
        const mq::cp932::Encoded e = mq::cp932::encode(derived[std::size_t(i)]);
        if (!e.ok())
            return 0;
        stored[std::size_t(i)] = mq::cp932::decode(e.bytes);
        if (mq::cp932::encode(stored[std::size_t(i)]).bytes != e.bytes)
            std::abort();
    }
    ::unlink(backup.constData());
    try {
        mq::writeProfile(name, derived);
    } catch (const mq::Failure &f) {
        if (f.number != mq::err::TooLarge)
            std::abort();
        return 0;
    }
    const Reading again = take([&](const auto &set) { mq::readProfile(name, set); });
    if (again.failure || again.values != stored)
        std::abort();
    return 0;
}
