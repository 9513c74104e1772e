/*
 * Builds the Form3 window from a FakeDesktop's services and checks what a user gets: its fixed
 * size, title and flags, where each named control lies and how the controls stack, the colours of
 * the arrow and the labels, the bitmaps it shows, its icon, its focus, its centring, and that
 * closing destroys it. Each test makes its own FakeDesktop and Form3, so no state passes from one
 * test to the next. named() looks controls up by the names in Controls, and depthRank() gives the
 * front-to-back order that stacking() compares with the form's child order. initTestCase applies
 * the look once, before the other slots run.
 */
#include "toolkit/look.h"
#include "windows/form3.h"

#include "fakedesktop.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtEndian>
#include <QtTest>

using namespace mq;

namespace {

// Reads an unsigned 32-bit little-endian value starting at byte offset at; the caller must make
// sure at + 4 does not pass the end of b.
quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Same as le32 for a 16-bit field; at + 2 must lie within b.
quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Searches only the form's direct children, so a control nested inside another widget yields null;
// the tests that dereference the result rely on every name in Controls being a direct child.
QWidget *named(Form3 &f, const QString &name)
{
    return f.findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

// The controls of the design, by the names it gives them.
const QStringList Controls = {
    QStringLiteral("Command1"),  QStringLiteral("Image1"),    QStringLiteral("Image2"),    QStringLiteral("Image3"),
    QStringLiteral("Label1(0)"), QStringLiteral("Label1(1)"), QStringLiteral("Label1(2)"), QStringLiteral("Line1(0)"),
    QStringLiteral("Line1(1)"),  QStringLiteral("Line1(2)"),
};

// A picture is the backdrop: what it overlaps is a message to read (the button, an
// arrow, a label) and lies in front of it. The button lies in front of everything.
int depthRank(const QWidget *w)
{
    // Rank 2, the front, is any push button; rank 0, the back, is a label showing a pixmap; every
    // other widget gets rank 1, including a label with only text.
    if (qobject_cast<const QPushButton *>(w))
        return 2;
    const auto *label = qobject_cast<const QLabel *>(w);
    return label && !label->pixmap().isNull() ? 0 : 1;
}

} // namespace

class TestForm3 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The cast relies on QTEST_MAIN having built a QApplication, which it does for a widget test,
    // so the look is in place before any window is made.
    void initTestCase()
    {
        applyLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void window()
    {
        FakeDesktop d;
        Form3 f(d.services());
        QCOMPARE(f.windowTitle(), QStringLiteral("ヘルプ"));
        QCOMPARE(f.size(), QSize(751, 573));
        // Equal minimum and maximum sizes make the 751 x 573 window impossible to resize.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QVERIFY(f.isWindow());
        QVERIFY(!f.parentWidget());
        const Qt::WindowFlags flags = f.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // WA_DeleteOnClose is what closing() depends on for the window to be destroyed rather than
        // hidden.
        QVERIFY(f.testAttribute(Qt::WA_DeleteOnClose));
        // The white window colour only shows where nothing else paints because autoFillBackground
        // is also on.
        QCOMPARE(f.palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(f.autoFillBackground());
    }

    // Everything lies inside the window but the palette picture, whose lower 39 pixels the
    // bottom edge cuts off; every picture is exactly as large as the bitmap it shows.
    void insideTheWindow()
    {
        FakeDesktop d;
        Form3 f(d.services());
        for (const QString &name : Controls) {
            QWidget *w = named(f, name);
            // With the form 573 pixels high and Image1 572 high (see pictures_data), an overhang
            // of 39 means Image1's top sits at y 40: 40 + 572 - 573 = 39.
            if (name == QLatin1String("Image1"))
                QCOMPARE(w->geometry().bottom() + 1 - f.height(), 39);
            else
                QVERIFY2(f.rect().contains(w->geometry()), qPrintable(name));
        }
    }

    // The arrow as a person sees it: its shaft from the palette picture's first box to the
    // form's name field, and a head of two strokes that meet at the shaft's end.
    void arrow_data()
    {
        // Each row is one pixel of the drawn arrow; all of them must show the arrow colour checked
        // in arrow().
        QTest::addColumn<QPoint>("point");
        QTest::newRow("shaft's start, over the palette picture") << QPoint(234, 89);
        QTest::newRow("shaft's middle, between the pictures") << QPoint(300, 121);
        QTest::newRow("shaft's end") << QPoint(494, 215);
        QTest::newRow("upper stroke of the head") << QPoint(472, 196);
        QTest::newRow("lower stroke of the head") << QPoint(488, 204);
    }
    // grab() renders the form without showing it, so the pixels come from the widgets' own
    // painting and not from a screen.
    void arrow()
    {
        QFETCH(QPoint, point);
        FakeDesktop d;
        Form3 f(d.services());
        const QImage shot = f.grab().toImage();
        // Masking with 0xFFFFFF drops alpha so only RGB is compared; comparing hex strings makes a
        // failure print both colours readably.
        QCOMPARE(QString::number(shot.pixel(point) & 0xFFFFFF, 16), QString::number(0xC0C0FF, 16));
    }

    // What any correct stacking is: where two controls overlap, the one of higher rank
    // lies in front (which of two of the same rank, the overlaps below say).
    void stacking()
    {
        FakeDesktop d;
        Form3 f(d.services());
        // Counts the pairs actually checked so the test cannot pass with nothing to compare.
        int pairs = 0;
        for (const QString &a : Controls)
            for (const QString &b : Controls) {
                QWidget *front = named(f, a);
                QWidget *back = named(f, b);
                QVERIFY2(front && back, qPrintable(a + " " + b));
                // Every ordered pair is tried, including a control with itself; only pairs whose
                // first member has the strictly higher rank and overlaps the second are checked.
                if (depthRank(front) <= depthRank(back) || !front->geometry().intersects(back->geometry()))
                    continue;
                ++pairs;
                // Among Qt siblings a later child paints above an earlier one, so a control's
                // index in children() is its place in the stacking.
                QVERIFY2(f.children().indexOf(front) > f.children().indexOf(back), qPrintable(a + " behind " + b));
            }
        // Guards against a layout in which no higher-ranked control overlaps a lower one, which
        // would make the loop pass vacuously.
        QVERIFY(pairs > 0);
    }

    // Points where two controls overlap, and the one that must be seen there.
    void overlaps_data()
    {
        // These points settle overlaps of equal rank that stacking() leaves open, such as Image1
        // in front of Image3, both pictures of rank 0.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("front");
        QTest::newRow("shaft over the palette picture") << QPoint(240, 92) << "Line1(0)";
        QTest::newRow("shaft over the browser picture") << QPoint(400, 169) << "Line1(0)";
        QTest::newRow("palette picture over the balloon") << QPoint(136, 100) << "Image1";
        QTest::newRow("headline over the browser picture") << QPoint(400, 32) << "Label1(2)";
        QTest::newRow("release label over the browser picture") << QPoint(550, 200) << "Label1(1)";
        QTest::newRow("shaft over the click label") << QPoint(266, 104) << "Line1(0)";
        QTest::newRow("click label beside the shaft") << QPoint(300, 90) << "Label1(0)";
        QTest::newRow("browser picture around the arrow") << QPoint(490, 190) << "Image2";
        QTest::newRow("arrow head over the browser picture") << QPoint(470, 197) << "Line1(1)";
        QTest::newRow("balloon alone") << QPoint(40, 120) << "Image3";
    }

    // childAt returns the topmost widget under the point; a widget that ignores mouse events is
    // passed over, so such a control could never be the expected front one.
    void overlaps()
    {
        QFETCH(QPoint, point);
        QFETCH(QString, front);
        FakeDesktop d;
        Form3 f(d.services());
        QWidget *w = f.childAt(point);
        QVERIFY(w);
        QCOMPARE(w->objectName(), front);
    }

    void labels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("0") << 0 << QStringLiteral("マウスをクリックしながら") << QColor(255, 0, 0);
        QTest::newRow("1") << 1 << QStringLiteral("マウスを離す") << QColor(255, 128, 128);
        QTest::newRow("2") << 2 << QStringLiteral("ドラック＆ドロップで簡単に申込みフォームに貼り付けできます")
                           << QColor(255, 0, 0);
    }

    // The index picks Label1(0), Label1(1) or Label1(2); only Label1(2), the headline, has its own
    // font, 18 points at normal weight, while the other two must use exactly the form's font.
    void labels()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        FakeDesktop d;
        Form3 f(d.services());
        auto *l = qobject_cast<QLabel *>(named(f, QStringLiteral("Label1(%1)").arg(index)));
        QVERIFY(l);
        QCOMPARE(l->text(), text);
        // Plain text format keeps Qt from reading the label's text as rich text.
        QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(l->palette().color(QPalette::WindowText), color);
        QVERIFY(l->autoFillBackground());
        QCOMPARE(l->palette().color(QPalette::Window), QColor(Qt::white));
        // Only the horizontal alignment flag is checked; the vertical one may be anything.
        QVERIFY(l->alignment() & Qt::AlignLeft);
        if (index == 2) {
            QCOMPARE(l->font().pointSizeF(), 18.0);
            QCOMPARE(l->font().weight(), QFont::Normal);
        } else {
            QCOMPARE(l->font(), f.font());
        }
    }

    // The byte counts follow from the header and padded rows: palette rows are 120 * 3 = 360
    // bytes, 360 * 572 = 205920, plus 54 for the header, giving 205974.
    void pictures_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("bytes");
        QTest::newRow("palette") << ":/mq/palette.bmp" << "Image1" << QSize(120, 572) << 205974;
        QTest::newRow("browser") << ":/mq/browser.bmp" << "Image2" << QSize(387, 484) << 563430;
        QTest::newRow("balloon") << ":/mq/balloon.bmp" << "Image3" << QSize(121, 116) << 42278;
    }

    // Uncompressed 24-bit bitmaps with the 54-byte header at 96 dpi, shown at their own size.
    void pictures()
    {
        QFETCH(QString, resource);
        QFETCH(QString, control);
        QFETCH(QSize, size);
        QFETCH(int, bytes);
        // The ":/" paths name files compiled into the program with Qt's resource system.
        QFile file(resource);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(resource));
        const QByteArray b = file.readAll();
        QCOMPARE(b.size(), bytes);
        QCOMPARE(b.left(2), QByteArray("BM"));
        // Offset 2 holds the file size, which must agree with the bytes actually read.
        QCOMPARE(le32(b, 2), quint32(bytes));
        QCOMPARE(le32(b, 10), 54u);                   // pixels start after the header
        QCOMPARE(le32(b, 14), 40u);                   // BITMAPINFOHEADER
        QCOMPARE(qint32(le32(b, 18)), size.width());
        QCOMPARE(qint32(le32(b, 22)), size.height()); // bottom-up
        // Offset 26 is the plane count, always 1; offset 28 is bits per pixel.
        QCOMPARE(le16(b, 26), quint16(1));
        QCOMPARE(le16(b, 28), quint16(24));
        QCOMPARE(le32(b, 30), 0u);                    // BI_RGB
        // Each row is padded to a multiple of 4 bytes: for the 121-pixel balloon, 363 bytes round
        // up to 364.
        const int stride = (size.width() * 3 + 3) / 4 * 4;
        // Offset 34 holds the size of the pixel data, the padded row width times the row count,
        // e.g. 364 * 116 = 42224 for the balloon.
        QCOMPARE(int(le32(b, 34)), stride * size.height());
        // Offsets 38 and 42 hold pixels per metre horizontally and vertically; 3780 is the 96 dpi
        // named above.
        QCOMPARE(le32(b, 38), 3780u);
        QCOMPARE(le32(b, 42), 3780u);

        QImage img;
        // Qt's own decoder must also accept the bytes and agree on the size, not just the header
        // fields.
        QVERIFY(img.loadFromData(b, "BMP"));
        QCOMPARE(img.size(), size);

        FakeDesktop d;
        Form3 f(d.services());
        auto *picture = qobject_cast<QLabel *>(named(f, control));
        QVERIFY(picture);
        QCOMPARE(picture->pixmap().size(), size);
        // Widget size equal to pixmap size, with no scaled contents, means the bitmap is shown
        // pixel for pixel.
        QCOMPARE(picture->size(), size);
        QVERIFY(!picture->hasScaledContents());
    }

    void paletteCutOff()
    {
        FakeDesktop d;
        Form3 f(d.services());
        // y 572 is the last row inside the 573-high form, so Image1 must reach the bottom edge and
        // be the topmost control at x 200.
        QCOMPARE(f.childAt(200, 572), named(f, QStringLiteral("Image1")));
    }

    // 32 x 32, drawn only in the 16 VGA colours, transparent outside the face.
    void icon()
    {
        const QList<QRgb> vga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        // The file the desktop shows; the windows carry the same picture compiled in.
        QImage icon(QStringLiteral(MQ_ASSETS "/mq.png"));
        QCOMPARE(icon.size(), QSize(32, 32));
        // Converting first makes pixel() return ARGB whatever format the file loaded in, indexed
        // or not.
        icon = icon.convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> used;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = icon.pixel(x, y);
                // Fully transparent pixels are skipped; every other pixel must be fully opaque, so
                // no partial alpha is allowed.
                if (qAlpha(p) == 0)
                    continue;
                QCOMPARE(qAlpha(p), 255);
                QVERIFY2(vga.contains(p & 0xFFFFFF), qPrintable(QString::number(p, 16)));
                used << (p & 0xFFFFFF);
            }
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(icon.pixel(16, 1) & 0xFFFFFF, 0xFF0000u); // the rim
        QCOMPARE(icon.pixel(16, 5) & 0xFFFFFF, 0x00FFFFu); // the face
        // At least these five of the sixteen colours must appear, so an icon of one flat colour
        // fails.
        for (QRgb c : {0xFF0000u, 0x00FFFFu, 0xFF00FFu, 0xFFFF00u, 0x0000FFu})
            QVERIFY(used.contains(c));

        FakeDesktop d;
        Form3 f(d.services());
        QVERIFY(!f.windowIcon().isNull());
        // The compiled-in window icon rendered at 32 x 32 must equal the desktop file pixel for
        // pixel, alpha included.
        QCOMPARE(f.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), icon);
    }

    void onlyTheButtonTakesFocus()
    {
        FakeDesktop d;
        // A QPointer is used because the window may delete itself; it turns null if the Esc key
        // below destroyed the window.
        QPointer<Form3> f = new Form3(d.services());
        auto *close = f->findChild<QPushButton *>(QStringLiteral("Command1"));
        QVERIFY(close);
        // findChildren searches all descendants, so no widget anywhere in the window other than
        // the button may take focus.
        const auto children = f->findChildren<QWidget *>();
        for (QWidget *w : children)
            if (w != close)
                QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        QCOMPARE(close->text(), QStringLiteral("閉じる"));
        QVERIFY(!close->isDefault());
        // With neither default nor autoDefault, pressing Return does not press the button.
        QVERIFY(!close->autoDefault());
        // The face shows the colour itself, not a shade of it.
        const QImage face = close->grab().toImage();
        // x 4 at mid-height samples the face just inside its edge; an exact 0xC0FFFF rules out a
        // gradient or a style's tint.
        QCOMPARE(face.pixel(4, face.height() / 2) & 0xFFFFFF, 0xC0FFFFu);

        f->show();
        f->activateWindow();
        // Activation needs a window system that grants focus; qWaitForWindowActive returns false
        // if that never happens.
        QVERIFY(QTest::qWaitForWindowActive(f));
        QCOMPARE(QApplication::focusWidget(), close);
        // With only one widget able to take focus, Tab must leave focus on it.
        QTest::keyClick(f, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), close);
        // No cancel button: Esc leaves the window open.
        QTest::keyClick(f, Qt::Key_Escape);
        // Carries out any pending deleteLater, so if Esc had closed the window the pointer would
        // be null after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f);
        QVERIFY(f->isVisible());
        // The window was never closed, so the test deletes it itself.
        delete f;
    }

    void centred()
    {
        FakeDesktop d;
        QPointer<Form3> f = new Form3(d.services());
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // availableGeometry leaves out the screen's reserved areas, such as a taskbar, so the
        // window is centred on the usable area.
        const QPoint centre = f->screen()->availableGeometry().center();
        // The frame geometry includes the title bar; a Manhattan distance of 2 allows rounding
        // when a size is odd.
        QVERIFY2((f->frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(f->frameGeometry().center().x()).arg(f->frameGeometry().center().y())));
        delete f;
    }

    void closing_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("閉じる") << true;
        QTest::newRow("close box") << false;
    }

    // Closing destroys the window rather than hiding it.
    void closing()
    {
        // The close-box row calls close(), which returns true once the close event is accepted.
        QFETCH(bool, button);
        FakeDesktop d;
        QPointer<Form3> f = new Form3(d.services());
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        if (button)
            QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        else
            QVERIFY(f->close());
        // QTRY_VERIFY keeps processing events until the deferred delete runs and the QPointer
        // clears, or times out.
        QTRY_VERIFY(f.isNull());
        // Closing must not leave any message recorded on the fake desktop.
        QVERIFY(d.messages.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs the private slots, each _data slot before the test
// of the same name.
QTEST_MAIN(TestForm3)
#include "test_form3.moc"
