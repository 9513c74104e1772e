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
    if (!m_watcher.directories().contains(folder) && QFileInfo::exists(folder))
        m_watcher.addPath(folder);
    // A watch on a file follows that file, not its name: taken afresh on the one there now.
    if (m_watcher.files().contains(file))
        m_watcher.removePath(file);
    if (QFileInfo::exists(file))
        m_watcher.addPath(file);
}

void Shell::followProfile()
{
    ProfileState *const profile = m_services.profileState.get();
    // Never read (start-up stopped before the profile): the palette does not show the file,
    // and is not made to now.
    if (!profile || profile->unsaved || profile->onDisk.kind == FileStamp::Kind::Unknown)
        return;
    trap(m_services, [&] {
        const QString &path = m_services.profilePath;
        const FileStamp now = stampAt(path);
        if (now.kind != FileStamp::Kind::File || now == profile->onDisk)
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
