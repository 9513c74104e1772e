#pragma once

#include "profile/profile.h"
#include "toolkit/services.h"
#include "windows/form1.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QSocketNotifier;

namespace mq {

class Form2;
class Form3;

// The program's three windows and the profile they show: the palette lives for the whole
// run and shows the profile's record; the editor and the help window are each made when
// first asked for, shown again while they are open, and made afresh after they were
// closed. The editor's update goes to the profile, which saves it and tells the palette.
// Closing the palette closes the others and ends the program. While the record is what is
// on disk, it follows what another program makes of NAME.txt.
class Shell : public QObject
{
    Q_OBJECT
public:
    explicit Shell(const Services &services);
    ~Shell() override;

    Form1 &palette() { return m_palette; }
    Profile &profile() { return m_profile; }

    // What the watcher does once NAME.txt has settled: the profile follows the file
    // (Profile::follow), the palette with it. A file that cannot be read whole just now is
    // looked at again at the next change, and a save over it is held back.
    void followProfile();

private:
    void watchProfile();
    void onWatchEvents();
    void showEditor();
    void showHelp();
    void closeAll();

    Services m_services;
    Profile m_profile;
    Form1 m_palette;
    QPointer<Form2> m_editor;
    QPointer<Form3> m_help;
    // The folder NAME.txt is in, watched for changes to that name (inotify): a save by
    // rename, ours or another program's, puts a new file in the old one's place, which a
    // watch on the old file would no longer see.
    int m_inotify = -1;
    int m_folderWatch = -1;
    QSocketNotifier *m_watchNotifier = nullptr;
    QTimer m_settle;
};

} // namespace mq
