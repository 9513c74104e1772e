#pragma once

#include "profile/filestamp.h"
#include "profile/record.h"

#include <QString>

#include <functional>
#include <optional>

namespace mq {

// What is known of NAME.txt on disk beside the record.
struct ProfileState
{
    // As last read or written.
    FileStamp onDisk;
    // The record holds values that are not in the file (their save failed).
    bool unsaved = false;
};

// The profile's one owner: the record the palette shows, what is known of NAME.txt, and
// every change to either. The windows show the record and collect an edit of it; only
// this reads and writes the file, and it tells the palette whenever the record changes.
class Profile
{
public:
    // The file at `path`; `ownFolder`: its folder is the program's own, made at the first save.
    Profile(QString path, bool ownFolder);

    // Told the whole record each time it changes.
    void setShow(std::function<void(const Record &)> show);

    // The design texts until something is read or updated.
    const Record &record() const { return m_record; }
    const ProfileState &state() const { return m_state; }

    // The record replaced as it stands, the file untouched: what a test starts from.
    void setRecord(const Record &values);

    // Start-up: NAME.txt read into the record line by line. A file that fails part way is
    // reported by the throw, and what was read before it is shown all the same.
    void load();

    // One editing of the record, from the editor's opening to its close: the file as it was
    // when it started from the record, or as it last saved it.
    struct Edit
    {
        FileStamp base;
        // A change on disk the user was told of: a second update replaces it, if it is still that.
        std::optional<FileStamp> changeToldOf;
    };
    Edit beginEdit() const { return {m_state.onDisk, std::nullopt}; }

    // 内容更新: the values derived from the editor's `entries`, shown, then saved. Another
    // program's edit since `edit` began is not overwritten unasked: the first update over it
    // throws changedOnDisk and changes nothing, a second one replaces that very file. A save
    // that fails throws with the new values shown and counted as unsaved.
    void update(Edit &edit, const Record &entries);

    // NAME.txt changed on disk: the record becomes the file as it is now, read whole,
    // unless it holds unsaved values or was never read. A file that cannot be read whole
    // just now (caught half written, gone, too large) leaves the record as it is, unsaid.
    void follow();

private:
    void show();

    QString m_path;
    bool m_ownFolder;
    Record m_record;
    ProfileState m_state;
    std::function<void(const Record &)> m_show;
};

} // namespace mq
