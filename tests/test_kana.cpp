/*
 * Checks toFullWidth and toHiragana, the conversions of typed kana, against hand-written cases,
 * against a complete table of the half-width katakana, against rules applied to every BMP code
 * point, and against the system's CP932 converter. storable() asks the program's own cp932 encoder
 * whether a string can be written, and the tests require that converting never turns storable
 * input into unstorable output. HalfRow and WideRow are parallel: index i in each holds a
 * half-width form and the wide form it must become. toHiragana is given toFullWidth's output
 * everywhere except in one check in everyCodePoint.
 */
#include "profile/cp932.h"
#include "profile/kana.h"

#include "systemcp932.h"

#include <QtTest>

using namespace mq;

namespace {
// Relies only on the ok() result of the program's own encoder, so these tests follow whatever that
// encoder accepts.
bool storable(const QString &s)
{
    return cp932::encode(s).ok();
}


// The half-width katakana U+FF61..U+FF9F and the wide forms a reader of them expects.
const QString HalfRow = QStringLiteral("｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ");
// Must be exactly as long as HalfRow, which everyHalfWidthKanaOnce checks.
const QString WideRow = QStringLiteral("。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜");
} // namespace

class TestKana : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows show voiced and semi-voiced marks joining the letter before them where a composed
    // letter exists, and becoming the separate spacing marks ゛ and ゜ otherwise, including after a
    // wide letter or with nothing before them; ASCII and space become their full-width forms.
    void cases_data()
    {
        QTest::addColumn<QString>("kana");
        QTest::addColumn<QString>("fullWidth");
        QTest::addColumn<QString>("hiragana");
        QTest::newRow("sample") << QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ") << QStringLiteral("ヤマダタロウ") << QStringLiteral("やまだたろう");
        QTest::newRow("voiced composes") << QStringLiteral("ｶﾞｸ") << QStringLiteral("ガク") << QStringLiteral("がく");
        QTest::newRow("semi-voiced") << QStringLiteral("ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ") << QStringLiteral("パピプペポ") << QStringLiteral("ぱぴぷぺぽ");
        QTest::newRow("vu stays katakana") << QStringLiteral("ｳﾞｨ") << QStringLiteral("ヴィ") << QStringLiteral("ヴぃ");
        QTest::newRow("prolonged mark") << QStringLiteral("ｺｰﾋｰ") << QStringLiteral("コーヒー") << QStringLiteral("こーひー");
        QTest::newRow("small letters") << QStringLiteral("ｯｬｭｮｧ") << QStringLiteral("ッャュョァ") << QStringLiteral("っゃゅょぁ");
        QTest::newRow("punctuation") << QStringLiteral("｡｢｣､･") << QStringLiteral("。「」、・") << QStringLiteral("。「」、・");
        QTest::newRow("ascii") << QStringLiteral("ABC") << QStringLiteral("ＡＢＣ") << QStringLiteral("ＡＢＣ");
        QTest::newRow("space") << QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ") << QStringLiteral("ヤマダ　タロウ") << QStringLiteral("やまだ　たろう");
        QTest::newRow("full-width katakana") << QStringLiteral("ヤマダ") << QStringLiteral("ヤマダ") << QStringLiteral("やまだ");
        QTest::newRow("hiragana") << QStringLiteral("やまだ") << QStringLiteral("やまだ") << QStringLiteral("やまだ");
        QTest::newRow("kanji") << QStringLiteral("山田") << QStringLiteral("山田") << QStringLiteral("山田");
        QTest::newRow("lone voiced mark") << QStringLiteral("ﾞｱ") << QStringLiteral("゛ア") << QStringLiteral("゛あ");
        QTest::newRow("mark after a letter without a voiced form") << QStringLiteral("ﾏﾞﾅﾟ") << QStringLiteral("マ゛ナ゜") << QStringLiteral("ま゛な゜");
        QTest::newRow("wa with mark") << QStringLiteral("ﾜﾞｦﾞ") << QStringLiteral("ワ゛ヲ゛") << QStringLiteral("わ゛を゛");
        QTest::newRow("mark after a wide letter") << QStringLiteral("カﾞ") << QStringLiteral("カ゛") << QStringLiteral("か゛");
        QTest::newRow("backslash and tilde") << QStringLiteral("\\~") << QStringLiteral("＼～") << QStringLiteral("＼～");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("ka ke stay") << QStringLiteral("ヵヶ") << QStringLiteral("ヵヶ") << QStringLiteral("ヵヶ");
        QTest::newRow("other half-width forms") << QStringLiteral("\uFFE8\uFFE9\uFFEA\uFFEB\uFFEC\uFFED\uFFEE")
                                                << QStringLiteral("│←↑→↓■○") << QStringLiteral("│←↑→↓■○");
        QTest::newRow("narrow signs") << QStringLiteral("¢£¬¯¦¥₩") << QStringLiteral("￠￡￢￣￤￥₩")
                                      << QStringLiteral("￠￡￢￣￤￥₩");
        QTest::newRow("wide sound marks stay apart") << QStringLiteral("カ゛ハ゜") << QStringLiteral("カ゛ハ゜")
                                                     << QStringLiteral("か゛は゜");
        QTest::newRow("control characters stay") << QStringLiteral("\t\r\n\x7f") << QStringLiteral("\t\r\n\x7f")
                                                 << QStringLiteral("\t\r\n\x7f");
    }
    // Hiragana is taken from the full-width result, as the program takes it, not from the raw
    // input.
    void cases()
    {
        QFETCH(QString, kana);
        QFETCH(QString, fullWidth);
        QFETCH(QString, hiragana);
        QCOMPARE(toFullWidth(kana), fullWidth);
        QCOMPARE(toHiragana(toFullWidth(kana)), hiragana);
    }

    void everyHalfWidthKanaOnce()
    {
        // 0xFF9F - 0xFF61 + 1 = 63 characters in the half-width range.
        QCOMPARE(HalfRow.size(), 0xFF9F - 0xFF61 + 1);
        QCOMPARE(WideRow.size(), HalfRow.size());
        for (int i = 0; i < HalfRow.size(); ++i) {
            // Position i must hold U+FF61 + i, so the row is contiguous and misses none.
            QCOMPARE(HalfRow.at(i).unicode(), char16_t(0xFF61 + i));
            QCOMPARE(toFullWidth(HalfRow.mid(i, 1)), WideRow.mid(i, 1));
        }
    }

    // Every letter followed by either mark: one composed letter where Unicode has one
    // that NAME.txt can hold, otherwise the letter and the spacing mark.
    void everyLetterWithEachMark()
    {
        // Stopping two short of the end leaves out the last two entries, the half-width marks
        // U+FF9E and U+FF9F themselves, so only letters and punctuation receive a mark.
        for (int i = 0; i < HalfRow.size() - 2; ++i) {
            for (char16_t mark : {u'\uFF9E', u'\uFF9F'}) {
                const QString wide = WideRow.mid(i, 1);
                // U+FF9E, the voiced mark, pairs with combining U+3099; U+FF9F, the semi-voiced
                // mark, with U+309A.
                const QChar combining = mark == 0xFF9E ? QChar(0x3099) : QChar(0x309A);
                // NFC composes カ plus U+3099 into the single ガ; a letter with no voiced form stays
                // two characters.
                const QString nfc = (wide + combining).normalized(QString::NormalizationForm_C);
                // The composed letter is expected only when NFC yields one character and the
                // encoder can store it; otherwise the wide letter is followed by the spacing mark.
                const QString expected = nfc.size() == 1 && storable(nfc)
                    ? nfc
                    : wide + (mark == 0xFF9E ? QStringLiteral("゛") : QStringLiteral("゜"));
                const QString wideForm = toFullWidth(HalfRow.mid(i, 1) + QChar(mark));
                QCOMPARE(wideForm, expected);
                // What the program's own encoder keeps: only what reads back unchanged.
                QVERIFY(storable(wideForm));
                QVERIFY(storable(toHiragana(wideForm)));
            }
        }
    }

    // Rules stated once more, apart from the tables, for every code point of the BMP.
    void everyCodePoint()
    {
        for (uint c = 0; c <= 0xFFFF; ++c) {
            // A lone surrogate half is not a character on its own, so it is skipped.
            if (QChar::isSurrogate(c))
                continue;
            const QString in = QString(QChar(char16_t(c)));
            const QString wide = toFullWidth(in);
            const QString hira = toHiragana(in);
            // Converting a single BMP character always yields exactly one character, never more
            // and never none.
            QCOMPARE(wide.size(), 1);
            const char16_t w = wide.at(0).unicode();
            // ASCII 0x21..0x7E shifts by 0xFEE0: 'A' at 0x41 becomes 0xFF21, the full-width Ａ.
            if (c >= 0x21 && c <= 0x7E)
                QCOMPARE(w, char16_t(c + 0xFEE0));
            else if (c == 0x20)
                QCOMPARE(w, char16_t(0x3000));
            else if (c >= 0xFF61 && c <= 0xFF9F)
                QCOMPARE(wide, WideRow.mid(c - 0xFF61, 1));
            else if (!(c >= 0xFFE8 && c <= 0xFFEE) && c != 0xA2 && c != 0xA3 && c != 0xA5 && c != 0xA6
                     && c != 0xAC && c != 0xAF)
                QCOMPARE(w, char16_t(c));

            // Katakana U+30A1..U+30F3 move down 0x60: ア at 0x30A2 becomes あ at 0x3042; ヴ at 0x30F4
            // and anything above it is left as it is.
            if (c >= 0x30A1 && c <= 0x30F3)
                QCOMPARE(hira, QString(QChar(char16_t(c - 0x60))));
            else
                QCOMPARE(hira, in);

            // Whatever the user could type and store, the derived values can be stored too.
            if (storable(in)) {
                // The hex code point is the failure message.
                QVERIFY2(storable(wide), qPrintable(QString::number(c, 16)));
                QVERIFY2(storable(toHiragana(wide)), qPrintable(QString::number(c, 16)));
            }
        }
    }

    // Checked with the system's converter: every wide form of the converted ranges, each
    // letter with each mark, and the hiragana of all of them can be written to NAME.txt.
    void resultsRoundTripThroughSystemCp932_data()
    {
        QTest::addColumn<uint>("first");
        QTest::addColumn<uint>("last");
        // For the whole kana block only inputs the system converter can round-trip are tried,
        // because the block holds code points it cannot encode.
        QTest::addColumn<bool>("storableInputsOnly");
        QTest::newRow("ascii and space") << 0x20u << 0x7Eu << false;
        QTest::newRow("half-width katakana") << 0xFF61u << 0xFF9Fu << false;
        QTest::newRow("other half-width forms") << 0xFFE8u << 0xFFEEu << false;
        QTest::newRow("katakana letters") << 0x30A1u << 0x30F6u << false;
        QTest::newRow("kana block as typed") << 0x3000u << 0x30FFu << true;
    }
    void resultsRoundTripThroughSystemCp932()
    {
        QFETCH(uint, first);
        QFETCH(uint, last);
        QFETCH(bool, storableInputsOnly);
        SystemCp932 system;
        // The test fails rather than skips when the system converter is unavailable.
        QVERIFY(system.ok());
        for (uint c = first; c <= last; ++c) {
            QStringList inputs{QString(QChar(char16_t(c)))};
            if (storableInputsOnly && !system.roundTrips(inputs[0]))
                continue;
            // Half-width katakana are also tried with each mark appended, because those pairs can
            // compose into letters of their own.
            if (c >= 0xFF61 && c <= 0xFF9F)
                inputs << inputs[0] + QChar(0xFF9E) << inputs[0] + QChar(0xFF9F);
            for (const QString &in : inputs) {
                const QString wide = toFullWidth(in);
                QVERIFY2(system.roundTrips(wide), qPrintable(QString::number(c, 16) + " " + wide));
                QVERIFY2(system.roundTrips(toHiragana(wide)), qPrintable(QString::number(c, 16) + " " + wide));
            }
        }
    }

    void surrogatePairsPassThrough()
    {
        // Characters outside the BMP must pass through unchanged while the half-width ﾀ between
        // them converts, so surrogate pairs are never split.
        const QString s = QStringLiteral("𠮷ﾀ😀");
        QCOMPARE(toFullWidth(s), QStringLiteral("𠮷タ😀"));
        QCOMPARE(toHiragana(toFullWidth(s)), QStringLiteral("𠮷た😀"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestKana)
#include "test_kana.moc"
