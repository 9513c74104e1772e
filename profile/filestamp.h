#pragma once

#include "profile/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mq {

// The state of NAME.txt as the program last read or wrote it, to tell whether another
// program has changed it since. It is the content that counts: a change that leaves the
// bytes as they were (a chmod, a touch, a sync tool putting back the same file) loses
// nothing when overwritten, while any change of bytes is seen even when a tool keeps the
// size and the modification time, or comes within the file system's clock tick. Reading
// the file again costs little: what the reader takes is at most MaxProfileBytes.
struct FileStamp
{
    enum class Kind {
        Unknown, // never seen, or not readable as a profile (a folder, too large, no access)
        Absent,  // nothing by that name
        File,    // these bytes
    };
    Kind kind = Kind::Unknown;
    qint64 size = 0;
    QByteArray digest;

    friend bool operator==(const FileStamp &a, const FileStamp &b)
    {
        return a.kind == b.kind && a.size == b.size && a.digest == b.digest;
    }
    friend bool operator!=(const FileStamp &a, const FileStamp &b) { return !(a == b); }
};

// A file holding exactly these bytes: what a save leaves behind.
FileStamp stampOfBytes(QByteArrayView bytes);

// The whole of an open file, from its start, whatever has been read of it already;
// `head`, the bytes at its start as just read from it, is not read again.
FileStamp stampOfOpenFile(int fd, QByteArrayView head = {});

// What stands at `path` now. A pipe or a device is not opened, and is Unknown.
FileStamp stampAt(const QString &path);

// Whether saving over `now` would lose an edit made since `base` was read or written: a
// file is there and it is not `base`. Nothing is lost where no file is, and a base never
// read (the profile could not be read at start-up) is another matter than an edit since.
bool saveWouldReplaceAnEdit(const FileStamp &base, const FileStamp &now);

// The report of a save held back because the file at `path` changed since it was read.
Failure changedOnDisk(const QString &path);

} // namespace mq
