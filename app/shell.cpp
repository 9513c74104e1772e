#include "shell.h"

#include "errorreport.h"
#include "fileprobe.h"
#include "form2.h"
#include "form3.h"
#include "profilefile.h"

#include <QCoreApplication>
#include <QFileInfo>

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
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    watchProfile();
}

Shell::~Shell()
{
    delete m_editor;
    delete m_help;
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
    const QString file = saveTarget(m_services.profilePath);
    const QString folder = QFileInfo(file).absolutePath();
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    // Each only while it is there: a watch on a file follows that file, and ends with it.
    for (const QString &path : {folder, file})
        if (!watched.contains(path) && QFileInfo::exists(path))
            m_watcher.addPath(path);
}

void Shell::followProfile()
{
    ProfileState *const profile = m_services.profileState.get();
    if (!profile || profile->unsaved)
        return;
    trap(m_services, [&] {
        const QString &path = m_services.profilePath;
        if (stampAt(path).kind != FileStamp::Kind::File || unchangedOnDisk(profile->onDisk, path))
            return;
        Record fresh;
        FileStamp read;
        try {
            readProfile(path, [&](int slot, const QString &text) { fresh[std::size_t(slot)] = text; }, &read);
        } catch (const Failure &) {
            // Not said: nobody asked for it, and it may be another program's save half
            // done. Should it stay so, the next 内容更新 says the file changed.
            return;
        }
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
