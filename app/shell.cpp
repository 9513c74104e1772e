#include "shell.h"

#include "errorreport.h"
#include "fileprobe.h"
#include "form2.h"
#include "form3.h"
#include "profilefile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace mq {

Shell::Shell(const Services &services)
    : m_services(services)
    , m_palette(services)
{
    connect(&m_palette, &Form1::editorRequested, this, &Shell::showEditor);
    connect(&m_palette, &Form1::helpRequested, this, &Shell::showHelp);
    connect(&m_palette, &Form1::closed, this, &Shell::closeAll);

    // A change comes as several events (a temporary file, a rename, a write in place in
    // pieces): it is looked at once they have stopped for a moment.
    m_settle.setSingleShot(true);
    m_settle.setInterval(300);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        watchProfile();
        followProfile();
    });
    watchProfile();
}

Shell::~Shell()
{
    delete m_editor;
    delete m_help;
    delete m_watchNotifier;
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void Shell::showEditor()
{
    if (!m_editor) {
        // Its load copies the palette as it is now, and reports its own failures.
        m_editor = new Form2(m_services, m_palette.values());
        connect(m_editor, &Form2::updated, &m_palette, &Form1::setValues);
        // The first save may have made the folder, which could not be watched before.
        connect(m_editor, &Form2::updated, this, &Shell::watchProfile, Qt::QueuedConnection);
    }
    bringToFront(m_editor);
}

void Shell::watchProfile()
{
    if (m_folderWatch >= 0)
        return;
    if (m_inotify < 0) {
        m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0)
            return; // no watching: the palette shows the file as read, and a save still asks
        m_watchNotifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        connect(m_watchNotifier, &QSocketNotifier::activated, this, &Shell::onWatchEvents);
    }
    // The folder the file really is in, a link followed; it may not be there yet.
    const QString folder = QFileInfo(saveTarget(m_services.profilePath)).absolutePath();
    m_folderWatch = ::inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(),
                                        IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                                            | IN_MOVED_TO | IN_ONLYDIR);
}

void Shell::onWatchEvents()
{
    const QByteArray name = QFile::encodeName(QFileInfo(saveTarget(m_services.profilePath)).fileName());
    bool touched = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char *eventName = buffer + at + sizeof event;
            at += ssize_t(sizeof event + event.len);
            if (event.mask & IN_IGNORED) { // the folder went: watched again once it is back
                m_folderWatch = -1;
                touched = true;
            } else if (event.mask & IN_Q_OVERFLOW) {
                touched = true;
            } else if (event.len > 0 && name == QByteArrayView(eventName, qsizetype(::strnlen(eventName, event.len)))) {
                touched = true;
            }
        }
    }
    if (touched)
        m_settle.start();
}

void Shell::followProfile()
{
    ProfileState *const profile = m_services.profileState.get();
    // Never read (start-up stopped before the profile): the palette does not show the file,
    // and is not made to now.
    if (!profile || profile->unsaved || profile->onDisk.kind == FileStamp::Kind::Unknown)
        return;
    trap(m_services, [&] {
        Record fresh;
        FileStamp read;
        try {
            readProfile(m_services.profilePath, [&](int slot, const QString &text) { fresh[std::size_t(slot)] = text; },
                        &read);
        } catch (const Failure &) {
            // Not said: nobody asked for it, and it may be another program's save half
            // done (or gone). Should it stay so, the next 内容更新 says the file changed.
            return;
        }
        if (read == profile->onDisk)
            return;
        m_palette.setValues(fresh);
        profile->onDisk = read;
    });
}

void Shell::showHelp()
{
    if (!m_help)
        m_help = new Form3(m_services);
    bringToFront(m_help);
}

void Shell::closeAll()
{
    delete m_editor;
    delete m_help;
    QCoreApplication::quit();
}

} // namespace mq
