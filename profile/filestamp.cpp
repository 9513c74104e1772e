/*
 * Makes FileStamps, a size and a SHA-256 digest of the bytes, for bytes just saved, for an open
 * file and for whatever stands at a path, and compares two stamps to decide whether a save would
 * overwrite another program's edit. stampAt probes before opening, so a pipe or device is never
 * opened, and any file that cannot be read whole as a profile becomes Unknown.
 */
#include "profile/filestamp.h"

#include "profile/fileprobe.h"
#include "profile/profilefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mq {

FileStamp stampOfBytes(QByteArrayView bytes)
{
    return {FileStamp::Kind::File, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

FileStamp stampOfOpenFile(int fd, QByteArrayView head)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(head);
    // A profile takes a few kilobytes; a larger buffer would stay in the program's memory.
    char buffer[4096];
    qint64 size = head.size();
    for (;;) {
        // Larger than any profile: not one the reader takes, so not one the palette shows.
        if (size > MaxProfileBytes)
            return {};
        // pread at offset `size` leaves the descriptor's position alone and starts past `head`:
        // with a 100-byte head, reading begins at byte 100.
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer, n));
        size += n;
    }
    return {FileStamp::Kind::File, size, hash.result()};
}

FileStamp stampAt(const QString &path)
{
    const PathState state = probePath(path);
    if (state.kind == PathState::Absent)
        return {FileStamp::Kind::Absent, 0, {}};
    if (state.kind != PathState::Regular || state.size > MaxProfileBytes)
        return {};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FileStamp{FileStamp::Kind::Absent, 0, {}} : FileStamp{};
    const FileStamp stamp = stampOfOpenFile(fd);
    ::close(fd);
    return stamp;
}

bool saveWouldReplaceAnEdit(const FileStamp &base, const FileStamp &now)
{
    // E.g. an Unknown base never blocks a save, nor does an Absent file now.
    return base.kind != FileStamp::Kind::Unknown && now.kind != FileStamp::Kind::Absent && now != base;
}

Failure changedOnDisk(const QString &path)
{
    return {err::ChangedOnDisk,
            QStringLiteral("%1 は、読み込んだ後か前回保存した後に、ほかのプログラムで変更されています。"
                           "このまま保存するとその変更は失われるため、保存しませんでした（入力した内容はそのままです）。"
                           "置き換えてよければ、もう一度「内容更新」を押してください。")
                .arg(QDir::toNativeSeparators(path))};
}

} // namespace mq
