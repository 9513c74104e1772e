#include "profile/profile.h"

#include "profile/derivation.h"
#include "profile/profilefile.h"
#include "profile/profilefolder.h"

namespace mq {

Profile::Profile(QString path, bool ownFolder)
    : m_path(std::move(path))
    , m_ownFolder(ownFolder)
{
    m_record.fill(designText());
}

void Profile::setShow(std::function<void(const Record &)> show)
{
    m_show = std::move(show);
}

void Profile::show()
{
    if (m_show)
        m_show(m_record);
}

void Profile::setRecord(const Record &values)
{
    m_record = values;
    show();
}

void Profile::load()
{
    try {
        readProfile(m_path, [&](int slot, const QString &text) { m_record.at(std::size_t(slot)) = text; },
                    &m_state.onDisk);
    } catch (...) {
        show();
        throw;
    }
    show();
}

void Profile::update(Edit &edit, const Record &entries)
{
    const Record values = deriveRecord(entries);
    const FileStamp now = stampAt(m_path);
    if (saveWouldReplaceAnEdit(edit.base, now) && edit.changeToldOf != now) {
        edit.changeToldOf = now;
        throw changedOnDisk(m_path);
    }
    m_record = values;
    // Until the save is done the record is not what is on disk, and must not be made to
    // follow the disk.
    m_state.unsaved = true;
    show();
    if (m_ownFolder)
        makeFolderFor(m_path);
    FileStamp written;
    writeProfile(m_path, values, &written);
    edit.base = written;
    edit.changeToldOf.reset();
    m_state.onDisk = written;
    m_state.unsaved = false;
}

void Profile::follow()
{
    if (m_state.unsaved || m_state.onDisk.kind == FileStamp::Kind::Unknown)
        return;
    Record fresh;
    FileStamp read;
    try {
        readProfile(m_path, [&](int slot, const QString &text) { fresh.at(std::size_t(slot)) = text; }, &read);
    } catch (const Failure &) {
        // Nobody asked, and it may be another program's save half done (or gone). Should
        // it stay so, the next update says the file changed.
        return;
    }
    if (read == m_state.onDisk)
        return;
    m_record = fresh;
    show();
    m_state.onDisk = read;
}

} // namespace mq
