#pragma once

#include <QString>

#include <array>

namespace mq {

constexpr int SlotCount = 57;

// moc cannot read names beyond ASCII, and needs nothing of this file.
#ifndef Q_MOC_RUN

// The 57 slots, numbered as NAME.txt holds them: the palette's boxes top to bottom, the
// editor's entries. Plain enumerators, so that a record is indexed by them directly
// (`values[Slot::住所]`); write them with `Slot::` all the same.
enum Slot : int {
    氏名漢字, 姓漢字, 名漢字,
    氏名ひらがな, 姓ひらがな, 名ひらがな,
    氏名カタカナ, 姓カタカナ, 名カタカナ,
    氏名半角カナ, 姓半角カナ, 名半角カナ,
    氏名英字, 名英字, 姓英字, // the given name first, as the palette shows them
    郵便番号ハイフンあり, 郵便番号ハイフンなし, 郵便番号前半, 郵便番号後半,
    住所, 都道府県, 市町村, 地区, 番地,
    電話番号ハイフンあり, 電話番号ハイフンなし, 電話番号1, 電話番号2, 電話番号3,
    携帯ハイフンあり, 携帯ハイフンなし, 携帯1, 携帯2, 携帯3,
    年齢, 職業,
    生年月日スラッシュ, 生年月日ハイフン, 生まれ年, 生まれ月, 生まれ日,
    メールアドレス, メール前半, メール後半,
    希望ID, 希望パスワード,
    銀行名支店名, 銀行名, 支店名, 普通当座, 口座番号,
    サイト名, サイトフリガナ, サイトURL, サイト説明, 日間アクセス数, 月間アクセス数,
};

// The editor's six groups, each under its heading with its clear button (Command1(i)
// clears group i).
enum class Group : int { 氏名, 住所, 電話番号, その他, 振込先, ホームページ };
constexpr int GroupCount = 6;

// How a slot gets its value: typed into its entry, or derived from other slots at each
// update. A kana conversion reads one slot; a join reads its pieces in order.
enum class Made { Typed, Joined, FullWidth, Hiragana };

// A piece of a joined value: a slot's value, or a separator between two.
struct Piece
{
    int slot = -1;
    char16_t separator = 0;

    constexpr Piece() = default;
    constexpr Piece(Slot s)
        : slot(s)
    {
    }
    constexpr Piece(char16_t c)
        : separator(c)
    {
    }
    constexpr bool isSlot() const { return slot >= 0; }
    constexpr bool isEmpty() const { return slot < 0 && separator == 0; }
};

// Everything the program knows of one slot.
struct SlotRow
{
    Slot slot;
    Group group;
    Made made;
    // Joined: the pieces, the unused ones empty. FullWidth, Hiragana: the slot converted.
    std::array<Piece, 5> of;
    // What a screen reader calls the slot's palette box and editor entry.
    const char *name;
    // How a message names a typed slot: the editor's row caption with its column or place
    // in the row. A derived slot has none.
    const char *caption;
};

constexpr SlotRow typed(Slot s, Group g, const char *name, const char *caption)
{
    return {s, g, Made::Typed, {}, name, caption};
}
constexpr SlotRow joined(Slot s, Group g, const char *name, std::array<Piece, 5> pieces)
{
    return {s, g, Made::Joined, pieces, name, nullptr};
}
constexpr SlotRow converted(Slot s, Group g, const char *name, Made how, Slot from)
{
    return {s, g, how, {Piece(from)}, name, nullptr};
}

// The schema: one row per slot, in slot order. A slot-level behaviour reads its facts
// here, by the slot's name; nothing else numbers the slots.
inline constexpr std::array<SlotRow, SlotCount> Schema{{
    joined(Slot::氏名漢字, Group::氏名, "氏名 漢字", {Slot::姓漢字, Slot::名漢字}),
    typed(Slot::姓漢字, Group::氏名, "漢字 姓", "漢字（姓）"),
    typed(Slot::名漢字, Group::氏名, "漢字 名", "漢字（名）"),
    converted(Slot::氏名ひらがな, Group::氏名, "氏名 ひらがな", Made::Hiragana, Slot::氏名カタカナ),
    converted(Slot::姓ひらがな, Group::氏名, "姓 ひらがな", Made::Hiragana, Slot::姓カタカナ),
    converted(Slot::名ひらがな, Group::氏名, "名 ひらがな", Made::Hiragana, Slot::名カタカナ),
    // From the joined reading, so that a mark at the start of the given name composes here.
    converted(Slot::氏名カタカナ, Group::氏名, "氏名 カタカナ", Made::FullWidth, Slot::氏名半角カナ),
    converted(Slot::姓カタカナ, Group::氏名, "姓 カタカナ", Made::FullWidth, Slot::姓半角カナ),
    converted(Slot::名カタカナ, Group::氏名, "名 カタカナ", Made::FullWidth, Slot::名半角カナ),
    joined(Slot::氏名半角カナ, Group::氏名, "氏名 ｶﾅ(半角)", {Slot::姓半角カナ, Slot::名半角カナ}),
    typed(Slot::姓半角カナ, Group::氏名, "ｶﾅ(半角) 姓", "ｶﾅ(半角)（姓）"),
    typed(Slot::名半角カナ, Group::氏名, "ｶﾅ(半角) 名", "ｶﾅ(半角)（名）"),
    joined(Slot::氏名英字, Group::氏名, "氏名 ｱﾙﾌｧﾍﾞｯﾄ(半角)", {Slot::名英字, u' ', Slot::姓英字}),
    typed(Slot::名英字, Group::氏名, "ｱﾙﾌｧﾍﾞｯﾄ(半角) 名", "ｱﾙﾌｧﾍﾞｯﾄ(半角)（名）"),
    typed(Slot::姓英字, Group::氏名, "ｱﾙﾌｧﾍﾞｯﾄ(半角) 姓", "ｱﾙﾌｧﾍﾞｯﾄ(半角)（姓）"),

    joined(Slot::郵便番号ハイフンあり, Group::住所, "郵便番号 ハイフンあり", {Slot::郵便番号前半, u'-', Slot::郵便番号後半}),
    joined(Slot::郵便番号ハイフンなし, Group::住所, "郵便番号 ハイフンなし", {Slot::郵便番号前半, Slot::郵便番号後半}),
    typed(Slot::郵便番号前半, Group::住所, "郵便番号 前半", "郵便番号（前）"),
    typed(Slot::郵便番号後半, Group::住所, "郵便番号 後半", "郵便番号（後）"),
    joined(Slot::住所, Group::住所, "住所", {Slot::都道府県, Slot::市町村, Slot::地区, Slot::番地}),
    typed(Slot::都道府県, Group::住所, "都道府県", "都道府県"),
    typed(Slot::市町村, Group::住所, "市町村", "市町村"),
    typed(Slot::地区, Group::住所, "地区", "地区"),
    typed(Slot::番地, Group::住所, "番地", "番地"),

    joined(Slot::電話番号ハイフンあり, Group::電話番号, "電話番号 ハイフンあり",
           {Slot::電話番号1, u'-', Slot::電話番号2, u'-', Slot::電話番号3}),
    joined(Slot::電話番号ハイフンなし, Group::電話番号, "電話番号 ハイフンなし", {Slot::電話番号1, Slot::電話番号2, Slot::電話番号3}),
    typed(Slot::電話番号1, Group::電話番号, "電話番号 1つ目", "電話番号（1）"),
    typed(Slot::電話番号2, Group::電話番号, "電話番号 2つ目", "電話番号（2）"),
    typed(Slot::電話番号3, Group::電話番号, "電話番号 3つ目", "電話番号（3）"),
    joined(Slot::携帯ハイフンあり, Group::電話番号, "携帯またはFAX ハイフンあり", {Slot::携帯1, u'-', Slot::携帯2, u'-', Slot::携帯3}),
    joined(Slot::携帯ハイフンなし, Group::電話番号, "携帯またはFAX ハイフンなし", {Slot::携帯1, Slot::携帯2, Slot::携帯3}),
    typed(Slot::携帯1, Group::電話番号, "携帯またはFAX 1つ目", "携帯またはFAX（1）"),
    typed(Slot::携帯2, Group::電話番号, "携帯またはFAX 2つ目", "携帯またはFAX（2）"),
    typed(Slot::携帯3, Group::電話番号, "携帯またはFAX 3つ目", "携帯またはFAX（3）"),

    typed(Slot::年齢, Group::その他, "年齢", "年齢"),
    typed(Slot::職業, Group::その他, "職業", "職業"),
    joined(Slot::生年月日スラッシュ, Group::その他, "生年月日 スラッシュ区切り",
           {Slot::生まれ年, u'/', Slot::生まれ月, u'/', Slot::生まれ日}),
    joined(Slot::生年月日ハイフン, Group::その他, "生年月日 ハイフン区切り",
           {Slot::生まれ年, u'-', Slot::生まれ月, u'-', Slot::生まれ日}),
    typed(Slot::生まれ年, Group::その他, "生年月日 年", "生年月日（年）"),
    typed(Slot::生まれ月, Group::その他, "生年月日 月", "生年月日（月）"),
    typed(Slot::生まれ日, Group::その他, "生年月日 日", "生年月日（日）"),
    joined(Slot::メールアドレス, Group::その他, "ﾒｰﾙｱﾄﾞﾚｽ", {Slot::メール前半, u'@', Slot::メール後半}),
    typed(Slot::メール前半, Group::その他, "ﾒｰﾙｱﾄﾞﾚｽ ＠の前", "ﾒｰﾙｱﾄﾞﾚｽ（＠の前）"),
    typed(Slot::メール後半, Group::その他, "ﾒｰﾙｱﾄﾞﾚｽ ＠の後", "ﾒｰﾙｱﾄﾞﾚｽ（＠の後）"),
    typed(Slot::希望ID, Group::その他, "希望ＩＤ", "希望ＩＤ"),
    typed(Slot::希望パスワード, Group::その他, "希望パスワード", "希望パスワード"),

    joined(Slot::銀行名支店名, Group::振込先, "銀行名/支店名", {Slot::銀行名, u'/', Slot::支店名}),
    typed(Slot::銀行名, Group::振込先, "銀行名", "銀行名"),
    typed(Slot::支店名, Group::振込先, "支店名", "支店名"),
    typed(Slot::普通当座, Group::振込先, "普通・当座", "普通・当座"),
    typed(Slot::口座番号, Group::振込先, "口座番号", "口座番号"),

    typed(Slot::サイト名, Group::ホームページ, "サイトのタイトル", "サイトのタイトル"),
    typed(Slot::サイトフリガナ, Group::ホームページ, "サイト(フリガナ)", "サイト(フリガナ)"),
    typed(Slot::サイトURL, Group::ホームページ, "サイトＵＲＬ", "サイトＵＲＬ"),
    typed(Slot::サイト説明, Group::ホームページ, "サイトの説明", "サイトの説明"),
    typed(Slot::日間アクセス数, Group::ホームページ, "1日アクセス数", "1日アクセス数"),
    typed(Slot::月間アクセス数, Group::ホームページ, "1月アクセス数", "1月アクセス数"),
}};

namespace schema_detail {
constexpr bool inSlotOrder()
{
    for (int i = 0; i < SlotCount; ++i)
        if (Schema[i].slot != i)
            return false;
    return true;
}
constexpr int countTyped(bool typed)
{
    int n = 0;
    for (const SlotRow &row : Schema)
        n += (row.made == Made::Typed) == typed;
    return n;
}
template <bool Typed>
constexpr auto slotsWhereTyped()
{
    std::array<int, countTyped(Typed)> chosen{};
    int n = 0;
    for (const SlotRow &row : Schema)
        if ((row.made == Made::Typed) == Typed)
            chosen[n++] = row.slot;
    return chosen;
}
} // namespace schema_detail

static_assert(schema_detail::inSlotOrder(), "Schema[i] is slot i");

constexpr const SlotRow &rowOf(int slot)
{
    return Schema.at(std::size_t(slot));
}
constexpr bool isTyped(int slot)
{
    return rowOf(slot).made == Made::Typed;
}

// The slots with an entry of their own, and those derived from them, each in slot order.
inline constexpr auto InputSlots = schema_detail::slotsWhereTyped<true>();
inline constexpr auto DerivedSlots = schema_detail::slotsWhereTyped<false>();

#endif // Q_MOC_RUN

// What a screen reader calls the palette box and the editor entry of a slot.
QString slotName(int slot);

// How the user recognises a slot in messages: the editor caption beside its entry,
// or "欄 N" for a derived slot, which has no entry of its own.
QString slotCaption(int slot);

} // namespace mq
