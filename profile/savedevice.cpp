#include "profile/savedevice.h"

#include "profile/fileprobe.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>

#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mq {

namespace {

// Signals that end the program by default, held back in the saving thread while a
// temporary file has a name that a save in progress would leave behind. Only this thread:
// the program itself turns SIGTERM, SIGHUP and SIGINT into a quit after the save
// (EndOnSignals), whichever thread they reach; held here, they also wait for the rename
// where nothing else catches them and this thread is the one that gets them.
class SignalHold
{
public:
    void hold()
    {
        if (held_)
            return;
        sigset_t ending;
        sigemptyset(&ending);
        for (const int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
            sigaddset(&ending, s);
        held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &saved_) == 0;
    }
    // What came meanwhile is delivered now, the save done or undone.
    void release()
    {
        if (held_)
            ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
        held_ = false;
    }

private:
    sigset_t saved_{};
    bool held_ = false;
};

// The new version is written to an unnamed file in the folder (O_TMPFILE), which nothing
// can leave behind, and given a name NAME.txt.XXXXXX only once complete and on the disk,
// just before that name is renamed over the file. Where the file system has no unnamed
// files, it is a named NAME.txt.XXXXXX from the start, as `named` asks.
class SystemSaveFile final : public SaveDevice
{
public:
    explicit SystemSaveFile(bool named) : named_(named) {}

    bool open(const QString &path) override
    {
        cancel();
        target_ = QFile::encodeName(saveTarget(path));
        const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target_)).absolutePath());

        struct stat st {};
        if (::stat(folder.constData(), &st) != 0)
            return fail(errno == EACCES ? FileFault::FolderDenied : FileFault::Missing);
        if (!S_ISDIR(st.st_mode))
            return fail(FileFault::Missing);

        struct stat old {};
        const bool exists = ::lstat(target_.constData(), &old) == 0;
        if (exists && !S_ISREG(old.st_mode))
            return fail(FileFault::NotAFile);
        // Replacing is up to the folder, but a file its owner made read-only is not to be
        // replaced behind their back.
        if (exists && ::access(target_.constData(), W_OK) != 0)
            return fail(faultFromErrno(errno));

        if (!named_)
            openUnnamed(folder);
        if (fd_ < 0) {
            // Held until the name is gone again, by the rename or by cancel().
            signals_.hold();
            temp_ = target_ + ".XXXXXX";
            fd_ = ::mkostemp(temp_.data(), O_CLOEXEC); // 0600 from the start
        }
        if (fd_ < 0) {
            const int e = errno;
            temp_.clear();
            signals_.release();
            if (e == EACCES || e == EPERM || e == EROFS)
                return fail(FileFault::FolderNotWritable);
            return fail(faultFromErrno(e));
        }
        // Saved by root, a user's file stays the user's; anyone else cannot give a file
        // away and keeps their own.
        if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
                // Not allowed to: the new file is the saver's, as with any other save.
            }
        // To put the change of name on the disk. A folder that may be written but not read
        // cannot be opened for that; the save still works, as before.
        folderFd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return true;
    }

    bool setMode(unsigned mode) override
    {
        if (fd_ < 0)
            return false;
        return ::fchmod(fd_, mode_t(mode)) == 0 || fail(faultFromErrno(errno));
    }

    qint64 write(const char *data, qint64 size) override
    {
        if (fd_ < 0)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fail(n < 0 ? faultFromErrno(errno) : FileFault::DiskFull);
                return done > 0 ? done : -1;
            }
            done += n;
        }
        return done;
    }

    bool sync() override
    {
        if (fd_ < 0)
            return false;
        return ::fsync(fd_) == 0 || fail(faultFromErrno(errno));
    }

    bool commit() override
    {
        if (fd_ < 0)
            return false;
        // Looked at again just before: what came in the file's place meanwhile stays.
        struct stat st {};
        if (::lstat(target_.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            cancel();
            return fail(FileFault::NotAFile);
        }
        signals_.hold();
        if (temp_.isEmpty() && !giveName()) {
            const int e = errno;
            cancel();
            return fail(faultFromErrno(e));
        }
        // Closed before the rename: a close that fails must not be reported once the file
        // has been replaced.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            const int e = errno;
            cancel();
            return fail(faultFromErrno(e));
        }
        // Renamed at once: the name given a moment ago is all a kill could leave behind.
        if (::rename(temp_.constData(), target_.constData()) != 0) {
            const int e = errno;
            cancel();
            return fail(faultFromErrno(e));
        }
        temp_.clear();
        signals_.release();
        bool synced = true;
        int e = 0;
        // EINVAL: a file system that cannot sync a folder; there is nothing more to do.
        if (folderFd_ >= 0 && ::fsync(folderFd_) != 0 && errno != EINVAL) {
            e = errno;
            synced = false;
        }
        cancel();
        return synced || fail(faultFromErrno(e));
    }

    void cancel() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (!temp_.isEmpty())
            ::unlink(temp_.constData());
        temp_.clear();
        signals_.release();
        if (folderFd_ >= 0)
            ::close(folderFd_);
        folderFd_ = -1;
    }

    FileFault fault() const override { return fault_; }

    ~SystemSaveFile() override { cancel(); }

private:
    // An unnamed file in `folder`, if the file system has them and it can be named later.
    void openUnnamed(const QByteArray &folder)
    {
        fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return; // EOPNOTSUPP, EISDIR (an older kernel): a named file instead; a real fault shows there too
        // Named through /proc, unless the saver may link a descriptor itself (root); without
        // /proc it might never be named.
        if (::access(procPath().constData(), F_OK) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    QByteArray procPath() const { return "/proc/self/fd/" + QByteArray::number(fd_); }

    // Links the unnamed file to a free NAME.txt.XXXXXX; errno tells why not.
    bool giveName()
    {
        static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = target_ + '.';
            for (int i = 0; i < 6; ++i)
                name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
            int r = ::linkat(fd_, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
            if (r != 0 && (errno == EPERM || errno == ENOENT))
                r = ::linkat(AT_FDCWD, procPath().constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
            if (r == 0) {
                temp_ = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool fail(FileFault f)
    {
        fault_ = f == FileFault::None ? FileFault::DeviceIo : f;
        return false;
    }

    bool named_;
    SignalHold signals_;
    QByteArray target_;
    QByteArray temp_;
    int fd_ = -1;
    int folderFd_ = -1;
    FileFault fault_ = FileFault::None;
};

} // namespace

std::unique_ptr<SaveDevice> makeSaveFile()
{
    return std::make_unique<SystemSaveFile>(false);
}

std::unique_ptr<SaveDevice> makeNamedSaveFile()
{
    return std::make_unique<SystemSaveFile>(true);
}

} // namespace mq
