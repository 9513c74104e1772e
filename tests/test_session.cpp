// What the program asks of Qt before it starts, from what the desktop offers: the input
// method on Wayland, and a title bar of its own where the compositor draws none.
#include "app/sessionsetup.h"

#include <QtTest>

using mq::DesktopOffer;
using mq::SessionSetUp;
using mq::UserSettings;

namespace {

// Sway and KWin advertise zxdg_decoration_manager_v1 and Mutter does not, which is why only the
// Mutter rows expect an own title bar; KWin alone also offers zwp_text_input_manager_v2, and its
// row expects QT_IM_MODULE left unset.
const QStringList Sway = {QStringLiteral("wl_compositor"), QStringLiteral("xdg_wm_base"),
                          QStringLiteral("zwp_text_input_manager_v3"), QStringLiteral("zxdg_decoration_manager_v1")};
const QStringList Mutter = {QStringLiteral("wl_compositor"), QStringLiteral("xdg_wm_base"),
                            QStringLiteral("zwp_text_input_manager_v3"), QStringLiteral("gtk_shell1")};
const QStringList KWin = {QStringLiteral("wl_compositor"), QStringLiteral("xdg_wm_base"),
                          QStringLiteral("zwp_text_input_manager_v2"), QStringLiteral("zwp_text_input_manager_v3"),
                          QStringLiteral("zxdg_decoration_manager_v1")};

// Returns the first value stored under name, read as Latin-1, or an empty string when there is
// none, so an expected "" also matches a variable set to an empty value.
QString variable(const SessionSetUp &setUp, const char *name)
{
    for (const auto &[n, v] : setUp.environment)
        if (n == name)
            return QString::fromLatin1(v);
    return {};
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void inputMethod_data();
    void inputMethod();
    void titleBar_data();
    void titleBar();
    void childrenGetTheGivenEnvironment();
};

void TestSession::inputMethod_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QStringList>("globals");
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<bool>("fcitx5");
    QTest::addColumn<bool>("fcitx5Module");
    QTest::addColumn<bool>("ibus");
    QTest::addColumn<bool>("portal");
    // module is the expected QT_IM_MODULE and portalVariable the expected IBUS_USE_PORTAL, with ""
    // meaning absent.
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("portalVariable");

    // Under X11 nothing is set even with Fcitx5 and its Qt module present, so Qt picks the input
    // method itself.
    QTest::newRow("X11: Qt's own choice") << false << QStringList() << false << true << true << false << true << "" << "";
    QTest::newRow("sway with Fcitx5") << true << Sway << false << true << true << false << true << "fcitx" << "";
    QTest::newRow("mutter with Fcitx5") << true << Mutter << false << true << true << false << true << "fcitx" << "";
    QTest::newRow("mutter with IBus") << true << Mutter << false << false << false << true << false << "ibus" << "";
    QTest::newRow("sway with IBus") << true << Sway << false << false << false << true << false << "ibus" << "";
    // Fcitx5 is running but Qt's fcitx module is missing, while IBus's portal is there: the
    // program asks for ibus and sets IBUS_USE_PORTAL=1. The next row drops the portal and expects
    // neither variable.
    QTest::newRow("Fcitx5 without Qt's module answers as IBus")
        << true << Mutter << false << true << false << false << true << "ibus" << "1";
    QTest::newRow("Fcitx5 without Qt's module or IBus's portal")
        << true << Mutter << false << true << false << false << false << "" << "";
    QTest::newRow("both running: Fcitx5, which answers IBus's clients too")
        << true << Mutter << false << true << true << true << true << "fcitx" << "";
    QTest::newRow("no input method running") << true << Mutter << false << false << true << false << true << "" << "";
    // With userSet true, every other input is true and still neither variable is written.
    QTest::newRow("the user's setting wins") << true << Mutter << true << true << true << true << true << "" << "";
    QTest::newRow("KWin: text-input v2 reaches it") << true << KWin << false << true << true << false << true << "" << "";
}

void TestSession::inputMethod()
{
    QFETCH(bool, wayland);
    QFETCH(QStringList, globals);
    QFETCH(bool, userSet);
    QFETCH(bool, fcitx5);
    QFETCH(bool, fcitx5Module);
    QFETCH(bool, ibus);
    QFETCH(bool, portal);
    QFETCH(QString, module);
    QFETCH(QString, portalVariable);

    DesktopOffer offer;
    offer.wayland = wayland;
    offer.waylandGlobals = globals;
    offer.fcitx5 = fcitx5;
    offer.fcitx5Module = fcitx5Module;
    offer.ibus = ibus;
    offer.ibusPortal = portal;
    // The offer fields not set here keep their defaults, and only the input-method half of
    // UserSettings is set.
    UserSettings user;
    user.inputMethod = userSet;
    const SessionSetUp setUp = mq::chooseSessionSetUp(user, offer);
    QCOMPARE(variable(setUp, "QT_IM_MODULE"), module);
    QCOMPARE(variable(setUp, "IBUS_USE_PORTAL"), portalVariable);
}

void TestSession::titleBar_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QStringList>("globals");
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<bool>("own");

    // own is the expected ownTitleBar: true only for Mutter without a user decoration.
    QTest::newRow("X11: the window manager's frame") << false << QStringList() << false << false;
    QTest::newRow("mutter draws no frames") << true << Mutter << false << true;
    QTest::newRow("sway draws its own") << true << Sway << false << false;
    QTest::newRow("KWin draws its own") << true << KWin << false << false;
    QTest::newRow("a decoration the user chose") << true << Mutter << true << false;
}

void TestSession::titleBar()
{
    QFETCH(bool, wayland);
    QFETCH(QStringList, globals);
    QFETCH(bool, userSet);
    QFETCH(bool, own);

    DesktopOffer offer;
    offer.wayland = wayland;
    offer.waylandGlobals = globals;
    UserSettings user;
    user.decoration = userSet;
    const SessionSetUp setUp = mq::chooseSessionSetUp(user, offer);
    QCOMPARE(setUp.ownTitleBar, own);
    // Qt's frame is turned off exactly when the windows draw their own.
    QCOMPARE(variable(setUp, "QT_WAYLAND_DISABLE_WINDOWDECORATION") == QLatin1String("1"), own);
}

void TestSession::childrenGetTheGivenEnvironment()
{
    // The array owns the bytes that environment points into, and each QByteArray must stay alive
    // until withoutVariables has returned.
    QByteArray entries[] = {"PATH=/usr/bin", "QT_IM_MODULE=fcitx", "QT_IM_MODULE_X=kept", "QT_IM=kept",
                            "IBUS_USE_PORTAL=1", "HOME=/home/u"};
    std::vector<char *> environment;
    for (QByteArray &e : entries)
        environment.push_back(e.data());
    // The null terminator gives the list the same shape as environ.
    environment.push_back(nullptr);
    // QT_IM_MODULE_X and QT_IM survive, so an entry is dropped only when its whole name before '='
    // matches, not just a prefix.
    const std::vector<char *> kept = mq::withoutVariables(environment.data(), {"QT_IM_MODULE", "IBUS_USE_PORTAL"});
    QStringList names;
    // The trailing null is skipped here and checked on its own below, so the result can serve
    // directly as an envp array.
    for (char *e : kept)
        if (e)
            names << QString::fromLatin1(e);
    QCOMPARE(names, (QStringList{QStringLiteral("PATH=/usr/bin"), QStringLiteral("QT_IM_MODULE_X=kept"),
                                 QStringLiteral("QT_IM=kept"), QStringLiteral("HOME=/home/u")}));
    QCOMPARE(kept.back(), nullptr);
}

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
