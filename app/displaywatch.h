#pragma once

#include <QString>
#include <QStringList>

namespace mq {

// Qt ends a program it can give no display with an abort and English advice to reinstall
// it. While the application object is being made, a watch holds Qt's messages back: if Qt
// gives up because no display answered, the program says so in one line of its own and
// ends with status 1; otherwise the messages held are given out as they would have been.
// One watch at a time.
class DisplayWatch
{
public:
    DisplayWatch();
    ~DisplayWatch();
    // The application object is made: the messages held are given out, later ones pass.
    void end();

    DisplayWatch(const DisplayWatch &) = delete;
    DisplayWatch &operator=(const DisplayWatch &) = delete;

private:
    bool watching_ = true;
};

// Whether the messages Qt gave before it gave up say that no display could be reached.
bool meansNoDisplay(const QStringList &messages);

// The line said then, for a session with or without a display named.
QString noDisplayMessage(const QString &x11Display, const QString &waylandDisplay);

} // namespace mq
