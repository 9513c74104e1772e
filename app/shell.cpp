#include "app/shell.h"

#include "profile/fileprobe.h"
#include "toolkit/errorreport.h"
#include "windows/form2.h"
#include "windows/form3.h"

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
    , m_profile(services.profilePath, services.ownProfileFolder)
    , m_palette(services, {[this] { showEditor(); }, [this] { showHelp(); }, [this] { closeAll(); }})
{
    m_profile.setShow([this](const Record &values) { m_palette.setValues(values); });

    // A change comes as several events (a temporary file, a rename, a write in place in
    // pieces): it is looked at once they have stopped for a moment.
    m_settle.setSingleShot(true);
    m_settle.setInterval(300);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        trap(m_services, [&] { watchProfile(); });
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
        // Its load copies the record as it is now, and reports its own failures.
        m_editor = new Form2(m_services, m_profile.record(),
                             [this, edit = m_profile.beginEdit()](const Record &entries) mutable {
                                 // The first save may make the folder, which could not be
                                 // watched before.
                                 QTimer::singleShot(0, this, [this] { trap(m_services, [&] { watchProfile(); }); });
                                 m_profile.update(edit, entries);
                             });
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
        connect(m_watchNotifier, &QSocketNotifier::activated, this, [this] { trap(m_services, [&] { onWatchEvents(); }); });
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
    trap(m_services, [&] { m_profile.follow(); });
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
