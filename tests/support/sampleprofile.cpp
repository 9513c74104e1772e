/*
 * Builds the sample fixtures from two tables of slot and UTF-8 text pairs: entries() fills a
 * record from Typing, values() from Shown, and any slot a table does not name stays as a new
 * Record leaves it. file() and readBytes() load stored bytes for comparison, while numbered() and
 * writeBytes() give tests a record whose values name their slots and a way to put a file in place.
 * None of these helpers throws; readBytes marks a failed read in its result instead.
 */
#include "sampleprofile.h"

#include <QFile>
#include <QtTest>

namespace sample {

namespace {
using mq::Slot;

// A slot paired with UTF-8 text, so both tables can be written as literals and turned into
// QStrings only when a record is built.
struct Typed
{
    Slot slot;
    const char *text;
};
// One row for each of the schema's 37 typed slots; 希望パスワード and サイトURL are typed but hold empty
// strings, so they count without giving any text.
constexpr Typed Typing[] = {
    {Slot::姓漢字, "山田"},
    {Slot::名漢字, "太郎"},
    {Slot::姓半角カナ, "ﾔﾏﾀﾞ"},
    {Slot::名半角カナ, "ﾀﾛｳ"},
    {Slot::姓英字, "YAMADA"},
    {Slot::名英字, "TARO"},
    {Slot::郵便番号前半, "123"},
    {Slot::郵便番号後半, "4567"},
    {Slot::都道府県, "東京都"},
    {Slot::市町村, "千代田区"},
    {Slot::地区, "丸の内"},
    {Slot::番地, "9-9-9"},
    {Slot::電話番号1, "03"},
    {Slot::電話番号2, "1234"},
    {Slot::電話番号3, "5678"},
    {Slot::携帯1, "090"},
    {Slot::携帯2, "1234"},
    {Slot::携帯3, "5678"},
    {Slot::年齢, "30"},
    {Slot::職業, "会社員"},
    {Slot::生まれ年, "1975"},
    {Slot::生まれ月, "4"},
    {Slot::生まれ日, "1"},
    {Slot::メール前半, "taro"},
    {Slot::メール後半, "mail"},
    {Slot::希望ID, "yamada"},
    {Slot::希望パスワード, ""},
    {Slot::銀行名, "見本銀行"},
    {Slot::支店名, "本店"},
    {Slot::普通当座, "普通"},
    {Slot::口座番号, "1234567"},
    {Slot::サイト名, "たろうの部屋"},
    {Slot::サイトフリガナ, "タロウノヘヤ"},
    {Slot::サイトURL, ""},
    {Slot::サイト説明, "日記です"},
    {Slot::日間アクセス数, "10"},
    {Slot::月間アクセス数, "300"},
};

// What the palette shows after the update.
constexpr Typed Shown[] = {
    {Slot::氏名漢字, "山田太郎"},
    {Slot::姓漢字, "山田"},
    {Slot::名漢字, "太郎"},
    {Slot::氏名ひらがな, "やまだたろう"},
    {Slot::姓ひらがな, "やまだ"},
    {Slot::名ひらがな, "たろう"},
    {Slot::氏名カタカナ, "ヤマダタロウ"},
    {Slot::姓カタカナ, "ヤマダ"},
    {Slot::名カタカナ, "タロウ"},
    {Slot::氏名半角カナ, "ﾔﾏﾀﾞﾀﾛｳ"},
    {Slot::姓半角カナ, "ﾔﾏﾀﾞ"},
    {Slot::名半角カナ, "ﾀﾛｳ"},
    {Slot::氏名英字, "TARO YAMADA"},
    {Slot::名英字, "TARO"},
    {Slot::姓英字, "YAMADA"},
    {Slot::郵便番号ハイフンあり, "123-4567"},
    {Slot::郵便番号ハイフンなし, "1234567"},
    {Slot::郵便番号前半, "123"},
    {Slot::郵便番号後半, "4567"},
    {Slot::住所, "東京都千代田区丸の内9-9-9"},
    {Slot::都道府県, "東京都"},
    {Slot::市町村, "千代田区"},
    {Slot::地区, "丸の内"},
    {Slot::番地, "9-9-9"},
    {Slot::電話番号ハイフンあり, "03-1234-5678"},
    {Slot::電話番号ハイフンなし, "0312345678"},
    {Slot::電話番号1, "03"},
    {Slot::電話番号2, "1234"},
    {Slot::電話番号3, "5678"},
    {Slot::携帯ハイフンあり, "090-1234-5678"},
    {Slot::携帯ハイフンなし, "09012345678"},
    {Slot::携帯1, "090"},
    {Slot::携帯2, "1234"},
    {Slot::携帯3, "5678"},
    {Slot::年齢, "30"},
    {Slot::職業, "会社員"},
    {Slot::生年月日スラッシュ, "1975/4/1"},
    {Slot::生年月日ハイフン, "1975-4-1"},
    {Slot::生まれ年, "1975"},
    {Slot::生まれ月, "4"},
    {Slot::生まれ日, "1"},
    {Slot::メールアドレス, "taro@mail"},
    {Slot::メール前半, "taro"},
    {Slot::メール後半, "mail"},
    {Slot::希望ID, "yamada"},
    {Slot::希望パスワード, ""},
    {Slot::銀行名支店名, "見本銀行/本店"},
    {Slot::銀行名, "見本銀行"},
    {Slot::支店名, "本店"},
    {Slot::普通当座, "普通"},
    {Slot::口座番号, "1234567"},
    {Slot::サイト名, "たろうの部屋"},
    {Slot::サイトフリガナ, "タロウノヘヤ"},
    {Slot::サイトURL, ""},
    {Slot::サイト説明, "日記です"},
    {Slot::日間アクセス数, "10"},
    {Slot::月間アクセス数, "300"},
};
} // namespace

// Only the typed slots get text; the 20 derived slots keep whatever a default-constructed Record
// holds.
mq::Record entries()
{
    mq::Record e;
    for (const Typed &t : Typing)
        e[t.slot] = QString::fromUtf8(t.text);
    return e;
}

// Shown names every slot once, in slot order, so all 57 are set; its derived rows follow the
// schema, e.g. 氏名英字 is 名英字, a space, then 姓英字, giving TARO YAMADA.
mq::Record values()
{
    mq::Record v;
    for (const Typed &t : Shown)
        v[t.slot] = QString::fromUtf8(t.text);
    return v;
}

// MQ_TEST_DATA must expand to a string literal, since it is joined to the file name at compile
// time.
QByteArray file()
{
    return readBytes(QStringLiteral(MQ_TEST_DATA "/sample_NAME.txt"));
}

} // namespace sample

// Slot 19, for example, holds p19, so a value found in the wrong place tells which slot it came
// from.
mq::Record numbered()
{
    mq::Record r;
    for (int i = 0; i < mq::SlotCount; ++i)
        r[i] = QStringLiteral("p%1").arg(i);
    return r;
}

// A failed open gives the bytes <unreadable> rather than an empty array, so a comparison with an
// expected empty file still fails.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// Truncate keeps an older, longer file from leaving a tail; QVERIFY2 and QCOMPARE return from this
// void helper, so a failure shows only in QTest's state.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}
