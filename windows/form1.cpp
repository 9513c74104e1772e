/*
 * Builds the palette window and routes its input. The constructor lays out one PaletteBox per slot
 * from the Rows table, whose patterns give each box's span in twips, converted with px. It colours
 * each box from Bands, adds the two buttons and sets the tab order, while compile-time checks keep
 * both tables in line with the slot order. A box press starts a copy drag of makeDragData for the
 * box's text, and a copy request puts the same data on the clipboard. The buttons and the window's
 * close call the matching PaletteRequests callback if one is set, each inside trap with
 * m_services.
 */
#include "windows/form1.h"

#include "toolkit/dragdata.h"
#include "toolkit/errorreport.h"
#include "toolkit/facebutton.h"
#include "toolkit/look.h"
#include "toolkit/palettebox.h"
#include "windows/slotnames.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDrag>
#include <QGuiApplication>

namespace mq {

namespace {

constexpr WindowDesign Design{"Form1", "MQ", 1710, 8205, 0xFFFFFF, Placement::TopLeft, Lifetime::WholeRun};

enum class Pattern { Full, Pair, Phone, Date };

struct BoxSpan
{
    int left;  // twips
    int width; // twips
};

// Each box starts 15 twips, one pixel, before the previous one ends, and every pattern ends at
// 1695. For example, Pair spans 0..855 and 840..1695, and Phone ends with 480..975 and 960..1695.
std::vector<BoxSpan> spans(Pattern p)
{
    switch (p) {
    case Pattern::Full: return {{0, 1695}};
    case Pattern::Pair: return {{0, 855}, {840, 855}};
    case Pattern::Phone: return {{0, 495}, {480, 495}, {960, 735}};
    case Pattern::Date: return {{0, 735}, {720, 495}, {1200, 495}};
    }
    return {};
}

// Must match the length of spans(p); the constructor asserts this, and the slot check below counts
// with it.
constexpr int boxesIn(Pattern p)
{
    return p == Pattern::Full ? 1 : p == Pattern::Pair ? 2 : 3;
}

// Rows lists the palette from top to bottom. With BoxHeight 270 against a 240 pitch, neighbouring
// rows overlap by 30 twips.
struct Row
{
    Slot first; // the slots fill the row's boxes from here on
    Pattern pattern;
};

using P = Pattern;
// Row k (from 1) has its top at RowPitch * k.
constexpr Row Rows[] = {
    {Slot::氏名漢字, P::Full},          {Slot::姓漢字, P::Pair},
    {Slot::氏名ひらがな, P::Full},      {Slot::姓ひらがな, P::Pair},
    {Slot::氏名カタカナ, P::Full},      {Slot::姓カタカナ, P::Pair},
    {Slot::氏名半角カナ, P::Full},      {Slot::姓半角カナ, P::Pair},
    {Slot::氏名英字, P::Full},          {Slot::名英字, P::Pair},
    {Slot::郵便番号ハイフンあり, P::Pair}, {Slot::郵便番号前半, P::Pair},
    {Slot::住所, P::Full},              {Slot::都道府県, P::Pair},          {Slot::地区, P::Pair},
    {Slot::電話番号ハイフンあり, P::Pair}, {Slot::電話番号1, P::Phone},
    {Slot::携帯ハイフンあり, P::Pair},   {Slot::携帯1, P::Phone},
    {Slot::年齢, P::Pair},
    {Slot::生年月日スラッシュ, P::Pair}, {Slot::生まれ年, P::Date},
    {Slot::メールアドレス, P::Full},     {Slot::メール前半, P::Pair},
    {Slot::希望ID, P::Pair},
    {Slot::銀行名支店名, P::Full},       {Slot::銀行名, P::Pair},            {Slot::普通当座, P::Pair},
    {Slot::サイト名, P::Full},           {Slot::サイトフリガナ, P::Full},    {Slot::サイトURL, P::Full},
    {Slot::サイト説明, P::Full},         {Slot::日間アクセス数, P::Pair},
};

// Each row must start at the slot just after those used by the rows above: the first Full row
// takes slot 0, so the next row must start at 1. A row that is added, dropped or given a new
// pattern without moving the following first slots fails to compile.
constexpr bool rowsFillTheSlotsInOrder()
{
    int next = 0;
    for (const Row &r : Rows) {
        if (r.first != next)
            return false;
        next += boxesIn(r.pattern);
    }
    return next == SlotCount;
}
static_assert(rowsFillTheSlotsInOrder(), "every slot in one box, in slot order");

constexpr int RowPitch = 240;
constexpr int BoxHeight = 270;

struct Band
{
    Slot first;
    Slot last;
    QRgb color;
};

constexpr Band Bands[] = {
    {Slot::氏名漢字, Slot::姓英字, 0xFF8000},
    {Slot::郵便番号ハイフンあり, Slot::郵便番号後半, 0x0000FF},
    {Slot::住所, Slot::番地, 0xFF00FF},
    {Slot::電話番号ハイフンあり, Slot::電話番号3, 0x00C0C0},
    {Slot::携帯ハイフンあり, Slot::携帯3, 0x00C000},
    {Slot::年齢, Slot::職業, 0xFFC0C0},
    {Slot::生年月日スラッシュ, Slot::生まれ日, 0x000000},
    {Slot::メールアドレス, Slot::メール後半, 0xFF0000},
    {Slot::希望ID, Slot::希望パスワード, 0x0000FF},
    {Slot::銀行名支店名, Slot::口座番号, 0xFF00FF},
    {Slot::サイト名, Slot::月間アクセス数, 0x00C0C0},
};

// The bands must follow each other without gaps or overlaps and end at the last slot, so bandColor
// finds exactly one band for every slot.
constexpr bool bandsCoverTheSlotsOnce()
{
    int next = 0;
    for (const Band &b : Bands) {
        if (b.first != next || b.last < b.first)
            return false;
        next = b.last + 1;
    }
    return next == SlotCount;
}
static_assert(bandsCoverTheSlotsOnce(), "every slot in one band, the bands in slot order");

QColor bandColor(int slot)
{
    for (const Band &b : Bands)
        if (slot >= b.first && slot <= b.last)
            return QColor::fromRgb(b.color);
    // Reached only for a slot outside 0..SlotCount-1, given the check above.
    return Qt::black;
}

// Tab walks the boxes in slot order but for this one, which comes after the last; then
// the two buttons.
constexpr Slot TabLast = Slot::口座番号;

struct ButtonDesign
{
    const char *name;
    const char *caption;
    int left, top, width, height; // twips
    QRgb face;
};

// Both buttons sit on row 0, laid out like a Pair row. They are 255 twips high, 15 more than the
// pitch to row 1.
constexpr ButtonDesign EditButton{"Command1", "内容変更", 0, 0, 855, 255, 0xC0FFC0};
constexpr ButtonDesign HelpButton{"btnHelp", "ヘルプ", 840, 0, 855, 255, 0xFFFFC0};

QPushButton *makeButton(QWidget *parent, const ButtonDesign &d)
{
    // Owned by parent through Qt's parent-child tree.
    auto *b = new FaceButton(QString::fromUtf8(d.caption), QColor::fromRgb(d.face), parent);
    b->setObjectName(QString::fromLatin1(d.name));
    b->setGeometry(px(d.left), px(d.top), px(d.width), px(d.height));
    return b;
}

} // namespace

Form1::Form1(Services services, PaletteRequests requests)
    : FixedWindow(Design)
    , m_services(std::move(services))
    , m_requests(std::move(requests))
{
    // The palette's own default font, which its boxes and buttons use.
    setFont(paletteFont());
    // Boxes start at row 1; row 0 holds the buttons.
    int row = 1;
    for (const Row &r : Rows) {
        int slot = r.first;
        const std::vector<BoxSpan> boxes = spans(r.pattern);
        Q_ASSERT(int(boxes.size()) == boxesIn(r.pattern));
        for (const BoxSpan &s : boxes) {
            auto *box = new PaletteBox(slot, bandColor(slot), this);
            box->setObjectName(slotObjectName(slot));
            box->setAccessibleName(slotName(slot));
            box->setGeometry(px(s.left), px(RowPitch * row), px(s.width), px(BoxHeight));
            connect(box, &PaletteBox::pressed, this, &Form1::onBoxPressed);
            connect(box, &PaletteBox::copyRequested, this, &Form1::onBoxCopy);
            // Text is indexed by slot, and the rows cover the slots in order, so every entry gets
            // filled.
            Text[slot++] = box;
        }
        ++row;
    }

    // Made after the boxes so they lie on top of the first row's 1-pixel overlap.
    Command1 = makeButton(this, EditButton);
    btnHelp = makeButton(this, HelpButton);
    connect(Command1, &QPushButton::clicked, this, &Form1::onCommand1Click);
    connect(btnHelp, &QPushButton::clicked, this, &Form1::onHelpClick);

    // previous starts null, so the first box gets no predecessor. Each later box is chained after
    // the one before it, and TabLast is skipped.
    QWidget *previous = nullptr;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (slot == TabLast)
            continue;
        if (previous)
            setTabOrder(previous, Text[slot]);
        previous = Text[slot];
    }
    setTabOrder(previous, Text[TabLast]);
    setTabOrder(Text[TabLast], Command1);
    setTabOrder(Command1, btnHelp);
    Text[Slot::氏名漢字]->setFocus();
}

Record Form1::values() const
{
    Record r;
    // Reads the boxes' texts back in slot order; setValues below writes them the same way.
    for (int i = 0; i < SlotCount; ++i)
        r[i] = Text[i]->text();
    return r;
}

void Form1::setValues(const Record &values)
{
    for (int i = 0; i < SlotCount; ++i)
        Text[i]->setText(values[i]);
}

void Form1::setValue(int slot, const QString &text)
{
    Text.at(slot)->setText(text);
}

void Form1::onBoxPressed(int slot)
{
    trap(m_services, [&] {
        // Making the box the drag's parent gives the box a child for as long as the drag lives.
        // exec blocks in its own event loop until the drag ends.
        PaletteBox *box = Text.at(slot);
        // On the heap: on X11 exec() returns when the drop is sent, and the target asks
        // for the data after that; Qt deletes the drag when the transfer is done.
        auto *drag = new QDrag(box);
        drag->setMimeData(makeDragData(box->text()));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    });
}

void Form1::onBoxCopy(int slot)
{
    trap(m_services, [&] {
        // The same data a drop receives, for targets that take no drops.
        QGuiApplication::clipboard()->setMimeData(makeDragData(Text.at(slot)->text()));
    });
}

void Form1::onCommand1Click()
{
    trap(m_services, [&] {
        if (m_requests.showEditor)
            m_requests.showEditor();
    });
}

void Form1::onHelpClick()
{
    trap(m_services, [&] {
        if (m_requests.showHelp)
            m_requests.showHelp();
    });
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Nothing asked, nothing saved: the close is never refused.
    event->accept();
    // The closed callback runs only after the close has been accepted.
    trap(m_services, [&] {
        if (m_requests.closed)
            m_requests.closed();
    });
}

} // namespace mq
