#pragma once

#include "form1.h"
#include "services.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QSocketNotifier;

namespace mq {

class Form2;
class Form3;

// The program's three windows and how they meet: the palette lives for the whole run; the
// editor and the help window are each made when first asked for, shown again while they
// are open, and made afresh after they were closed. The editor's update reaches the
// palette here. Closing the palette closes the others and ends the program. While the
// palette shows what is on disk, it follows what another program makes of NAME.txt.
class Shell : public QObject
{
    Q_OBJECT
public:
    explicit Shell(const Services &services);
    ~Shell() override;

    Form1 &palette() { return m_palette; }

    // What the watcher does once NAME.txt has settled: the palette shows the file as it
    // is now, read whole, unless it holds values that are not saved. A file that cannot be
    // read whole just now (caught half written, gone, too large) leaves the palette as it
    // is; the next change is looked at again, and a save over it is held back.
    void followProfile();

private:
    void watchProfile();
    void onWatchEvents();
    void showEditor();
    void showHelp();
    void closeAll();

    Services m_services;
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
