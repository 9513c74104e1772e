#include "windows/form2.h"

#include "toolkit/captionbox.h"
#include "toolkit/errorreport.h"
#include "toolkit/facebutton.h"
#include "toolkit/longlineedit.h"
#include "toolkit/longtextedit.h"
#include "toolkit/look.h"
#include "toolkit/oneline.h"
#include "toolkit/wordwrap.h"
#include "windows/slotnames.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QTextDocument>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace mq {

namespace {

constexpr WindowDesign Design{"Form2", "内容変更", 8280, 7335, 0xFFFFFF, Placement::Centred, Lifetime::UntilClosed};

enum class Kind { Entry, Caption, Clear, Update, Cancel };
enum class Look { Entry, Caption, Heading, Unit, Bar, Button };
// DefaultFont: the window's font; Small: 9.75 pt; otherwise the entry font, 12 pt.
enum Flag { NoFlag = 0, DefaultFont = 1, Small = 2, MultiLine = 4, Tip = 8 };
constexpr qreal EntryPoints = 12;
constexpr qreal SmallPoints = 9.75;

struct Control
{
    Kind kind;
    int index; // slot for an entry, array index for 項目 and Command1
    int left, top, width, height; // twips
    const char *text;
    Look look;
    int flags;
};

using K = Kind;
using L = Look;
// In the design's Tab order: a control goes in where Tab is to reach it.
constexpr Control Controls[] = {
    // The entries but the date's, from 漢字 姓: the name, the account number, the site's from
    // the bottom up, the bank's, the other group's, the telephone's and the address's.
    {K::Entry, Slot::姓漢字, 1440, 840, 1335, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::名漢字, 2760, 840, 1335, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::姓半角カナ, 1440, 1200, 1335, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::名半角カナ, 2760, 1200, 1335, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::姓英字, 1440, 1560, 1335, 375, nullptr, L::Entry, DefaultFont},
    {K::Entry, Slot::名英字, 2760, 1560, 1335, 375, nullptr, L::Entry, DefaultFont},
    {K::Entry, Slot::口座番号, 5520, 1560, 2655, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::月間アクセス数, 5520, 6840, 2655, 375, nullptr, L::Entry, MultiLine | Tip},
    {K::Entry, Slot::日間アクセス数, 5520, 6480, 2655, 375, nullptr, L::Entry, MultiLine | Tip},
    {K::Entry, Slot::サイト説明, 5520, 5760, 2655, 735, nullptr, L::Entry, DefaultFont | MultiLine},
    {K::Entry, Slot::サイトURL, 5520, 5400, 2655, 375, nullptr, L::Entry, DefaultFont | MultiLine},
    {K::Entry, Slot::サイトフリガナ, 5520, 5040, 2655, 375, nullptr, L::Entry, DefaultFont | MultiLine},
    {K::Entry, Slot::サイト名, 5520, 4680, 2655, 375, nullptr, L::Entry, DefaultFont | MultiLine},
    {K::Entry, Slot::普通当座, 5520, 1200, 2655, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::支店名, 5520, 840, 2655, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::銀行名, 5520, 480, 2655, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::希望パスワード, 5640, 3840, 2535, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::希望ID, 5640, 3480, 2535, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::メール後半, 6360, 3120, 1815, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::メール前半, 5160, 3120, 975, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::職業, 6720, 2760, 1455, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::年齢, 4920, 2760, 615, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::携帯3, 3120, 5040, 975, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::携帯2, 2280, 5040, 735, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::携帯1, 1440, 5040, 735, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::電話番号3, 3120, 4680, 975, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::電話番号2, 2280, 4680, 735, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::電話番号1, 1440, 4680, 735, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::番地, 1440, 3840, 2655, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::地区, 1440, 3480, 2655, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::市町村, 1440, 3120, 2655, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::都道府県, 1440, 2760, 2655, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::郵便番号後半, 2760, 2400, 1335, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::郵便番号前半, 1440, 2400, 1215, 375, nullptr, L::Entry, NoFlag},
    // Caption boxes 0 to 41 in their numbers, but ＠.
    {K::Caption, 0, 120, 840, 1335, 375, "漢字", L::Caption, NoFlag},
    {K::Caption, 1, 1440, 480, 1335, 375, "姓", L::Caption, NoFlag},
    {K::Caption, 2, 2760, 480, 1335, 375, "名", L::Caption, NoFlag},
    {K::Caption, 3, 120, 1200, 1335, 375, "ｶﾅ(半角)", L::Caption, NoFlag},
    {K::Caption, 4, 120, 1560, 1335, 375, "ｱﾙﾌｧﾍﾞｯﾄ(半角)", L::Caption, DefaultFont},
    {K::Caption, 5, 120, 480, 1335, 375, "", L::Caption, NoFlag},
    {K::Caption, 6, 120, 2760, 1335, 375, "都道府県", L::Caption, NoFlag},
    {K::Caption, 7, 120, 3120, 1335, 375, "市町村", L::Caption, NoFlag},
    {K::Caption, 8, 120, 3480, 1335, 375, "地区", L::Caption, NoFlag},
    {K::Caption, 9, 120, 3840, 1335, 375, "番地", L::Caption, NoFlag},
    {K::Caption, 10, 120, 4680, 1335, 375, "電話番号", L::Caption, NoFlag},
    {K::Caption, 11, 2160, 4680, 165, 375, "-", L::Unit, NoFlag},
    {K::Caption, 12, 3000, 4680, 165, 375, "-", L::Unit, NoFlag},
    {K::Caption, 13, 120, 5040, 1335, 375, "携帯またはFAX", L::Caption, DefaultFont},
    {K::Caption, 14, 3000, 5040, 165, 375, "-", L::Unit, NoFlag},
    {K::Caption, 15, 2160, 5040, 165, 375, "-", L::Unit, NoFlag},
    {K::Caption, 16, 120, 120, 3375, 375, "氏　　名", L::Heading, NoFlag},
    {K::Caption, 17, 120, 2040, 3375, 375, "住　　所", L::Heading, NoFlag},
    {K::Caption, 18, 2640, 2400, 165, 375, "-", L::Unit, NoFlag},
    {K::Caption, 19, 120, 2400, 1335, 375, "郵便番号", L::Caption, NoFlag},
    {K::Caption, 20, 120, 4320, 3375, 375, "電　話　番　号", L::Heading, NoFlag},
    {K::Caption, 21, 4200, 2760, 735, 375, "年齢", L::Caption, NoFlag},
    {K::Caption, 22, 5520, 2760, 375, 375, "才", L::Unit, NoFlag},
    {K::Caption, 23, 6000, 2760, 735, 375, "職業", L::Caption, NoFlag},
    {K::Caption, 24, 5880, 2760, 165, 375, "", L::Bar, NoFlag},
    {K::Caption, 25, 4200, 2040, 3375, 375, "そ　の　他", L::Heading, NoFlag},
    {K::Caption, 26, 4200, 3120, 975, 375, "ﾒｰﾙｱﾄﾞﾚｽ", L::Caption, Small},
    {K::Caption, 28, 4200, 3480, 1455, 375, "希望ＩＤ", L::Caption, NoFlag},
    {K::Caption, 29, 4200, 3840, 1455, 375, "希望パスワード", L::Caption, Small},
    {K::Caption, 30, 4200, 480, 1335, 375, "銀行名", L::Caption, NoFlag},
    {K::Caption, 31, 4200, 840, 1335, 375, "支店名", L::Caption, NoFlag},
    {K::Caption, 32, 4200, 1200, 1335, 375, "普通・当座", L::Caption, NoFlag},
    {K::Caption, 33, 4200, 1560, 1335, 375, "口座番号", L::Caption, NoFlag},
    {K::Caption, 34, 4200, 120, 3375, 375, "希望振込み先銀行情報", L::Heading, NoFlag},
    {K::Caption, 35, 4200, 6480, 1335, 375, "1日アクセス数", L::Caption, DefaultFont},
    {K::Caption, 36, 4200, 5760, 1335, 735, "サイトの説明", L::Caption, DefaultFont},
    {K::Caption, 37, 4200, 5400, 1335, 375, "サイトＵＲＬ", L::Caption, DefaultFont},
    {K::Caption, 38, 4200, 5040, 1335, 375, "サイト(フリガナ)", L::Caption, DefaultFont},
    {K::Caption, 39, 4200, 4680, 1335, 375, "サイトのタイトル", L::Caption, DefaultFont},
    {K::Caption, 40, 4200, 6840, 1335, 375, "1月アクセス数", L::Caption, DefaultFont},
    {K::Caption, 41, 4200, 4320, 3375, 375, "あなたのホームページの情報", L::Heading, NoFlag},
    // The clear buttons, 内容更新, the date of birth's row from the day, キャンセル, and ＠
    // last of all.
    {K::Clear, 0, 3480, 120, 615, 375, "クリア", L::Button, DefaultFont},
    {K::Clear, 1, 3480, 2040, 615, 375, "クリア", L::Button, DefaultFont},
    {K::Clear, 2, 3480, 4320, 615, 375, "クリア", L::Button, DefaultFont},
    {K::Clear, 3, 7560, 2040, 615, 375, "クリア", L::Button, DefaultFont},
    {K::Clear, 4, 7560, 120, 615, 375, "クリア", L::Button, DefaultFont},
    {K::Clear, 5, 7560, 4320, 615, 375, "クリア", L::Button, DefaultFont},
    {K::Update, 0, 120, 5880, 1935, 495, "内　容　更　新", L::Button, NoFlag},
    {K::Entry, Slot::生まれ日, 7200, 2400, 735, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::生まれ月, 6240, 2400, 735, 375, nullptr, L::Entry, NoFlag},
    {K::Entry, Slot::生まれ年, 5280, 2400, 735, 375, nullptr, L::Entry, NoFlag},
    {K::Caption, 42, 4200, 2400, 1095, 375, "生年月日", L::Caption, NoFlag},
    {K::Caption, 43, 6000, 2400, 285, 375, "年", L::Unit, NoFlag},
    {K::Caption, 44, 6960, 2400, 285, 375, "月", L::Unit, NoFlag},
    {K::Caption, 45, 7920, 2400, 255, 375, "日", L::Unit, NoFlag},
    {K::Cancel, 0, 2160, 5880, 1935, 495, "キ　ャ　ン　セ　ル", L::Button, NoFlag},
    {K::Caption, 27, 6120, 3120, 285, 375, "＠", L::Unit, NoFlag},
};

// The order the controls are made in, and so lie over each other: the design's left half,
// then its right half, each row by row from the left. Neighbours share their border pixels
// (a clear button its heading's end, an entry its caption's edge, a row the one above), and
// the later one draws them.
constexpr bool madeBefore(const Control &a, const Control &b)
{
    const auto place = [](const Control &c) { return std::tuple(c.left >= Design.width / 2, c.top, c.left); };
    return place(a) < place(b);
}

// A typed slot has one entry on the window, a derived slot none.
constexpr bool everyTypedSlotHasOneEntry()
{
    std::array<int, SlotCount> entries{};
    for (const Control &c : Controls)
        if (c.kind == Kind::Entry)
            ++entries[std::size_t(c.index)];
    for (int slot = 0; slot < SlotCount; ++slot)
        if (entries[std::size_t(slot)] != (isTyped(slot) ? 1 : 0))
            return false;
    return true;
}
static_assert(everyTypedSlotHasOneEntry());

struct DesignText
{
    Slot slot;
    const char *text;
};
// What an entry holds before the load replaces it; only seen if the load fails part-way.
constexpr DesignText DesignTexts[] = {
    {Slot::姓漢字, "田中"}, {Slot::名漢字, "太郎"}, {Slot::姓半角カナ, "ﾀﾅｶ"}, {Slot::名半角カナ, "ﾀﾛｳ"},
    {Slot::名英字, "TANAKA"}, {Slot::姓英字, "TARO"}, {Slot::電話番号1, ""},
    {Slot::サイト名, "ｑｑｑｑｑｑｑｑ\r\nＱＱＱＱＱＱＱＱ\r\nｑｑｑｑｑｑｑｑ"},
    {Slot::サイト説明, "■■■■■■\r\nｑｑｑｑｑｑｑｑ\r\nＱＱＱＱＱＱＱＱ"},
};

QString entryDesignText(int slot)
{
    for (const DesignText &d : DesignTexts)
        if (d.slot == slot)
            return QString::fromUtf8(d.text);
    return designText();
}

struct LookDesign
{
    Look look;
    const char *name;
    QRgb background;
    QRgb text;
};
constexpr LookDesign Looks[] = {
    {Look::Entry, "entry", 0xFFFFFF, 0x000000},   {Look::Caption, "caption", 0xFFFFC0, 0xFF8080},
    {Look::Heading, "heading", 0xC0FFFF, 0x0000FF}, {Look::Unit, "unit", 0xFFFFFF, 0xFF8080},
    {Look::Bar, "bar", 0x000000, 0xFF8080},        {Look::Button, "button", 0xC0FFC0, 0x000000},
};

const LookDesign &lookOf(Look look)
{
    return *std::find_if(std::begin(Looks), std::end(Looks), [look](const LookDesign &l) { return l.look == look; });
}

// One sheet for the window's entries: flat one-pixel borders, no scroll bars, and the
// entry look's colours, as the table above gives them. Captions and buttons paint
// themselves.
QString lookSheet()
{
    const LookDesign &entry = lookOf(Look::Entry);
    return QStringLiteral("QLineEdit, QPlainTextEdit { border: 1px solid black; padding: 0px; margin: 0px; }\n"
                          "*[look=\"%1\"] { background: %2; color: %3; }\n")
        .arg(QLatin1String(entry.name), QColor::fromRgb(entry.background).name(), QColor::fromRgb(entry.text).name());
}

QWidget *makeEntry(const Control &c, QWidget *parent)
{
    QWidget *w = nullptr;
    if (c.flags & MultiLine) {
        auto *e = new LongTextEdit(parent);
        e->setTabChangesFocus(true);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QTextOption option(Qt::AlignHCenter);
        // A word longer than a line is broken at the edge, as a multi-line edit box does,
        // instead of standing centred with both ends cut.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        e->document()->setDefaultTextOption(option);
        e->document()->setDocumentMargin(1);
        wrapLongWordsAnywhere(e);
        w = e;
    } else {
        auto *e = new LongLineEdit(parent);
        e->setAlignment(Qt::AlignCenter);
        // Selected text can be dragged out, as from the multi-line entries.
        e->setDragEnabled(true);
        // A line break typed or pasted in would be saved as one; the entry showed a space.
        keepOneLine(e);
        w = e;
    }
    w->setObjectName(slotObjectName(c.index));
    w->setAccessibleName(slotName(c.index));
    w->setAcceptDrops(false);
    if (c.flags & Tip)
        w->setToolTip(QStringLiteral("フォームのテキストボックスへDrag&Drop"));
    return w;
}

QLineEdit *makeCaption(const Control &c, QWidget *parent)
{
    const LookDesign &look = lookOf(c.look);
    auto *e = new CaptionBox(QString::fromUtf8(c.text), QColor::fromRgb(look.background), QColor::fromRgb(look.text),
                             parent);
    e->setObjectName(QStringLiteral("項目(%1)").arg(c.index));
    return e;
}

QPushButton *makeButton(const Control &c, const QString &name, QWidget *parent)
{
    auto *b = new FaceButton(QString::fromUtf8(c.text), QColor::fromRgb(lookOf(c.look).background), parent);
    b->setObjectName(name);
    return b;
}

// Where the design puts it, in its look and font.
void place(QWidget *w, const Control &c)
{
    w->setProperty("look", QString::fromLatin1(lookOf(c.look).name));
    w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
    if (c.flags & Small)
        w->setFont(gothicFont(SmallPoints));
    else if (!(c.flags & DefaultFont))
        w->setFont(gothicFont(EntryPoints));
}

QString plainTextOf(const QWidget *w)
{
    if (auto *line = qobject_cast<const LongLineEdit *>(w))
        return line->value();
    if (auto *multi = qobject_cast<const LongTextEdit *>(w))
        return multi->value();
    return {};
}

// Puts text into an entry, which shows its beginning.
void put(QWidget *w, const QString &text)
{
    if (auto *line = qobject_cast<LongLineEdit *>(w))
        line->setValue(text);
    else if (auto *multi = qobject_cast<LongTextEdit *>(w))
        multi->setValue(text);
}

} // namespace

Form2::Form2(Services services, const Record &start, Update update)
    : FixedWindow(Design)
    , m_services(std::move(services))
    , m_update(std::move(update))
{
    setStyleSheet(lookSheet());

    // Made in the order they stack in, chained for Tab in the table's.
    constexpr std::size_t ControlCount = std::size(Controls);
    std::array<std::size_t, ControlCount> making{};
    std::iota(making.begin(), making.end(), std::size_t(0));
    std::stable_sort(making.begin(), making.end(),
                     [](std::size_t a, std::size_t b) { return madeBefore(Controls[a], Controls[b]); });
    std::array<QWidget *, ControlCount> made{};
    for (std::size_t i : making) {
        const Control &c = Controls[i];
        QWidget *w = nullptr;
        switch (c.kind) {
        case Kind::Entry: w = Text[c.index] = makeEntry(c, this); break;
        case Kind::Caption: w = 項目[c.index] = makeCaption(c, this); break;
        case Kind::Clear:
            w = Command1[c.index] = makeButton(c, QStringLiteral("Command1(%1)").arg(c.index), this);
            connect(Command1[c.index], &QPushButton::clicked, this, [this, group = c.index] { onCommand1Click(group); });
            break;
        case Kind::Update:
            w = btn内容更新 = makeButton(c, QStringLiteral("btn内容更新"), this);
            connect(btn内容更新, &QPushButton::clicked, this, &Form2::onUpdateClick);
            break;
        case Kind::Cancel:
            w = btnキャンセル = makeButton(c, QStringLiteral("btnキャンセル"), this);
            connect(btnキャンセル, &QPushButton::clicked, this, &Form2::onCancelClick);
            break;
        }
        place(w, c);
        made[i] = w;
    }
    for (std::size_t i = 1; i < ControlCount; ++i)
        setTabOrder(made[i - 1], made[i]);

    for (int slot = 0; slot < SlotCount; ++slot)
        setEntry(slot, entryDesignText(slot));
    load(start);
    Text[Slot::姓漢字]->setFocus(Qt::OtherFocusReason);
}

QString Form2::entry(int slot) const
{
    return plainTextOf(Text.at(slot));
}

// A slot without an entry is kept in the record the editor started from.
void Form2::setEntry(int slot, const QString &text)
{
    if (QWidget *w = Text.at(slot))
        put(w, text);
    else
        m_start.at(slot) = text;
}

Record Form2::entries() const
{
    Record r = m_start;
    for (int slot : InputSlots)
        r[slot] = entry(slot);
    return r;
}

void Form2::load(const Record &start)
{
    trap(m_services, [&] {
        for (int slot = 0; slot < SlotCount; ++slot)
            setEntry(slot, start[slot]);
    });
}

// A press that does not take the focus (a screen reader's) may find the input method
// still composing: what it shows is not yet the entry's text. Kept as shown: IBus's
// module hands it over on commit(), Fcitx5's on reset() only.
static void commitComposition()
{
    QGuiApplication::inputMethod()->commit();
    QGuiApplication::inputMethod()->reset();
}

void Form2::onCommand1Click(int index)
{
    commitComposition();
    trap(m_services, [&] {
        for (const SlotRow &row : Schema)
            if (row.group == Group(index))
                setEntry(row.slot, QString());
    });
}

void Form2::onUpdateClick()
{
    commitComposition();
    trap(m_services, [&] {
        if (m_update)
            m_update(entries());
        close();
    });
}

void Form2::onCancelClick()
{
    trap(m_services, [&] { close(); });
}

} // namespace mq
