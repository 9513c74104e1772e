/*
 * While a watch is on, hold keeps every non-fatal Qt message under a lock instead of printing it.
 * On a fatal message the held texts and the fatal one are searched for the no-display wording; if
 * it is there, one line goes to stderr and the process exits with status 1, otherwise what was
 * held goes out in order, then the fatal message. end, or the destructor, puts the previous
 * handler back and gives out what was held.
 */
#include "app/displaywatch.h"

#include <QtGlobal>

#include <cstdio>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace mq {

namespace {

struct Held
{
    QtMsgType type;
    // Copies, so the context can be rebuilt after the call has returned; a null pointer becomes a
    // null array.
    QByteArray file, function, category;
    int line;
    QString message;
};

QtMessageHandler previous = nullptr;
// Other threads (the font set-up's) may give messages meanwhile.
std::mutex heldLock;
std::vector<Held> held;

void giveOut(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // With no earlier handler, the message is formatted and printed the way Qt prints by default.
    if (previous)
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void giveOutHeld()
{
    std::vector<Held> messages;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        // Swapped out under the lock and given out after it, so the lock is not held while other
        // handlers run, and held is left empty.
        messages.swap(held);
    }
    for (const Held &h : messages) {
        // Null arrays become null pointers again, so a context without a file or function is given
        // out without one.
        const QMessageLogContext context(h.file.isNull() ? nullptr : h.file.constData(), h.line,
                                         h.function.isNull() ? nullptr : h.function.constData(),
                                         h.category.isNull() ? nullptr : h.category.constData());
        giveOut(h.type, context, h.message);
    }
}

void hold(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        const std::lock_guard<std::mutex> lock(heldLock);
        held.push_back({type, QByteArray(context.file), QByteArray(context.function), QByteArray(context.category),
                        context.line, message});
        return;
    }
    QStringList said;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        for (const Held &h : held)
            said << h.message;
    }
    said << message;
    // The words may be in an earlier held message rather than in the fatal one, so both are
    // searched.
    if (meansNoDisplay(said)) {
        const QString line = QStringLiteral("mq: ")
            + noDisplayMessage(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"))
            + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        // Nothing is saved or open yet; what other threads run must not be waited for.
        ::_exit(1);
    }
    // Not a display failure: the held messages go out first, in the order they came, then the
    // fatal one.
    giveOutHeld();
    giveOut(type, context, message);
}

} // namespace

DisplayWatch::DisplayWatch()
{
    const std::lock_guard<std::mutex> lock(heldLock);
    // Drops anything left from an earlier watch before messages start to be held again.
    held.clear();
    previous = qInstallMessageHandler(hold);
}

DisplayWatch::~DisplayWatch()
{
    end();
}

void DisplayWatch::end()
{
    // The destructor calls this too; the flag makes the second call do nothing.
    if (!watching_)
        return;
    watching_ = false;
    qInstallMessageHandler(previous);
    giveOutHeld();
}

bool meansNoDisplay(const QStringList &messages)
{
    for (const QString &m : messages)
        // The X11 platform's words, and the Wayland platform's.
        if (m.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive)
            || m.contains(QLatin1String("Failed to create wl_display"), Qt::CaseInsensitive))
            return true;
    return false;
}

QString noDisplayMessage(const QString &x11Display, const QString &waylandDisplay)
{
    if (x11Display.isEmpty() && waylandDisplay.isEmpty())
        return QStringLiteral("画面（ディスプレイ）が見つからないため起動できません"
                              "（DISPLAY も WAYLAND_DISPLAY も設定されていません）。");
    QStringList named;
    if (!x11Display.isEmpty())
        named << QStringLiteral("DISPLAY=") + x11Display;
    if (!waylandDisplay.isEmpty())
        named << QStringLiteral("WAYLAND_DISPLAY=") + waylandDisplay;
    // With DISPLAY=:0 and no Wayland display the line ends in "（DISPLAY=:0）"; with both set they
    // are joined by "、".
    return QStringLiteral("画面（ディスプレイ）に接続できないため起動できません（%1）。").arg(named.join(QStringLiteral("、")));
}

} // namespace mq
