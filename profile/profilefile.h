#pragma once

#include "profile/record.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace mq {

struct FileStamp;

QString profileFileName(); // "NAME.txt"

// The largest NAME.txt read, and so the largest written. A profile takes a few kilobytes;
// what is larger is not one, and reading it whole would hold up start-up.
constexpr qint64 MaxProfileBytes = 1024 * 1024;

// Reads the profile: the first line is skipped, the next 57 lines go to slots 0..56 in
// order, each handed to setSlot as soon as it is read. Code page 932 with CR LF is the
// format; a file with a UTF-8 or UTF-16 byte-order mark, or well-formed UTF-8 that is not
// the program's own, is read as that, and one with LFs but no CR at all ends its lines at
// the LFs (README.md, NAME.txt). Throws Failure (53 missing, 62 too short, 75 not a file,
// 1002 larger than MaxProfileBytes, which is not read at all, others for the file system).
// `stamp`, if given, gets the state of the file as read (before the lines are parsed, so a
// 62 has one too), or Absent with a 53.
void readProfile(const QString &path, const std::function<void(int slot, const QString &text)> &setSlot,
                 FileStamp *stamp = nullptr);

// Writes "0" and the 57 values, each line ending CR LF. Every value is checked before
// anything is written; on any failure the previous file stays whole. What the reader
// refuses to read (not a file, too large) is not replaced. A previous file that is not
// exactly what the program writes for what the reader reads from it is first kept as
// FILE~ (FILE~2, FILE~3 ... when that is taken) with its mode. Throws Failure. `stamp`, if
// given, gets the state of the file written once it is in place.
void writeProfile(const QString &path, const Record &values, FileStamp *stamp = nullptr);

class SaveDevice;

// The same through the given device, which a test can make fail; the device is used for
// one save only.
void writeProfile(const QString &path, const Record &values, SaveDevice &device, FileStamp *stamp = nullptr);

// The reader's work on bytes already read: encoding found, header skipped, lines to
// slots 0..56, 62 when the bytes end early.
void parseProfile(QByteArrayView bytes, const std::function<void(int slot, const QString &text)> &setSlot);

} // namespace mq
