/*
 * Turns the program's arguments into a CommandLine: an action, an optional profile file and, for a
 * refusal, the reason. The byte overload decodes main's arguments, runs the list overload on them,
 * and turns a Run into a Refuse when an argument's bytes do not come back unchanged. usageText and
 * versionText give what Help and Version print.
 */
#include "app/commandline.h"

#include "app/version.h"

#include <QFile>

namespace mq {

namespace {
constexpr QLatin1String ProfileIs("--profile=");
} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine c;
    // Clears the profile, so a refused command line never carries a file name on, and returns a
    // copy of c for the caller to return at once.
    const auto refuse = [&c](const QString &why) {
        c.action = CommandLine::Action::Refuse;
        c.problem = why;
        c.profile.clear();
        return c;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            c.action = CommandLine::Action::Help;
        } else if (a == QLatin1String("--version")) {
            // Help is never overwritten by Version, so "--version --help" and "--help --version"
            // both end as Help.
            if (c.action != CommandLine::Action::Help)
                c.action = CommandLine::Action::Version;
        } else if (a == QLatin1String("--profile") || a.startsWith(ProfileIs)) {
            QString file;
            if (a == QLatin1String("--profile")) {
                // With "--profile" as the last argument, i reaches arguments.size() and the call
                // is refused before at() could read past the end.
                if (++i == arguments.size())
                    return refuse(QStringLiteral("--profile のあとにファイル名がありません"));
                file = arguments.at(i);
            } else {
                file = a.mid(ProfileIs.size());
            }
            if (file.isEmpty())
                return refuse(QStringLiteral("--profile のファイル名が空です"));
            // A second --profile is refused even when it names the same file.
            if (!c.profile.isEmpty())
                return refuse(QStringLiteral("--profile が二度あります"));
            c.profile = file;
        } else {
            // Anything else, a bare file name included, ends the parse here, and later arguments
            // are not looked at.
            return refuse(QStringLiteral("知らないオプションです: ") + a);
        }
    }
    return c;
}

CommandLine parseCommandLine(int argc, const char *const *argv)
{
    QStringList arguments;
    QString undecodable;
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        arguments << QFile::decodeName(given);
        // Only the first such argument is kept for the message: bytes that are not UTF-8 decode to
        // U+FFFD, which encodes back as other bytes.
        if (undecodable.isEmpty() && QFile::encodeName(arguments.last()) != given)
            undecodable = arguments.last();
    }
    CommandLine c = parseCommandLine(arguments);
    // Only a Run is overridden; Help, Version or an earlier refusal keeps its own outcome and
    // message.
    if (c.action == CommandLine::Action::Run && !undecodable.isEmpty()) {
        c.action = CommandLine::Action::Refuse;
        c.problem = QStringLiteral("--profile のファイル名が UTF-8 ではないため、そのファイルを読み書きできません"
                                   "（名前を UTF-8 に変えてください）: ")
            + undecodable;
        c.profile.clear();
    }
    return c;
}

QString usageText()
{
    return QStringLiteral("使い方: mq [--profile ファイル]\n"
                          "\n"
                          "ＭＱ: Web の申込みフォームにドラッグ＆ドロップで入力するためのパレット。\n"
                          "\n"
                          "  --profile ファイル  NAME.txt の代わりにこのファイルを使う（家族それぞれの情報など）\n"
                          "  --help              この説明を表示して終わる\n"
                          "  --version           版を表示して終わる\n"
                          "\n"
                          "NAME.txt の場所: インストールした ＭＱ では $XDG_DATA_HOME/mq/NAME.txt\n"
                          "（既定は ~/.local/share/mq/NAME.txt）、ビルドしたフォルダーや\n"
                          "展開したフォルダーから起動した ＭＱ ではプログラムと同じフォルダー。\n");
}

QString versionText()
{
    return QStringLiteral("mq %1.%2.%3\n").arg(build::VersionMajor).arg(build::VersionMinor).arg(build::VersionPatch);
}

} // namespace mq
