/*
 * Tests errorReportText, reportFailure and trap, with Services::showMessage swapped for lambdas
 * that record or throw instead of showing a box. The text is checked as the description, two lone
 * CRs and then the bracketed code line. reportFailure is checked to show exactly one box with a
 * fixed title. trap is checked to stop the step at the throw, keep its earlier effects, report
 * every kind of exception once, and keep any exception thrown by the box itself from going
 * further.
 */
#include "toolkit/errorreport.h"

#include <QtTest>

#include <new>
#include <stdexcept>

using namespace mq;

namespace {
// Collects what would have been shown, one text and one title per call, so tests can count reports
// and check their exact wording.
struct Reports
{
    QStringList texts;
    QStringList titles;
    Services services()
    {
        Services s;
        // Captures this, so the Reports object must outlive every call made through the Services
        // returned here.
        s.showMessage = [this](const QString &text, const QString &title) {
            texts << text;
            titles << title;
        };
        return s;
    }
};
} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void text_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        QTest::newRow("file missing") << 53 << QStringLiteral("File missing.")
                                      << QStringLiteral("File missing.\r\r【エラーコード＝53】");
        // An empty description still gets both CRs, so the text starts with "\r\r" before the code
        // line.
        QTest::newRow("empty description") << 62 << QString() << QStringLiteral("\r\r【エラーコード＝62】");
        QTest::newRow("negative") << -1 << QStringLiteral("x") << QStringLiteral("x\r\r【エラーコード＝-1】");
        // Seven digits are expected in one run, with no thousands separators.
        QTest::newRow("no grouping") << 1234567 << QStringLiteral("y")
                                     << QStringLiteral("y\r\r【エラーコード＝1234567】");
    }
    void text()
    {
        QFETCH(int, number);
        QFETCH(QString, description);
        QFETCH(QString, text);
        QCOMPARE(errorReportText(number, description), text);
        // Three lines: lone CRs, never CR LF.
        QVERIFY(!errorReportText(number, description).contains(QLatin1Char('\n')));
        // "File missing.\r\r【…53】" splits into the description, an empty part and the code line:
        // three parts. An empty description still gives three, the first of them empty.
        QCOMPARE(errorReportText(number, description).split(QLatin1Char('\r')).size(), 3);
    }

    void reportUsesTitleAndOneBox()
    {
        Reports r;
        reportFailure(r.services(), 53, QStringLiteral("ファイルが見つかりません。"));
        QCOMPARE(r.texts, QStringList{QStringLiteral("ファイルが見つかりません。\r\r【エラーコード＝53】")});
        QCOMPARE(r.titles, QStringList{QStringLiteral("ＶＢエラー")});
    }

    void trapStopsAtTheFailingStepAndKeepsEarlierEffects()
    {
        Reports r;
        QStringList done;
        trap(r.services(), [&] {
            done << "first";
            throw Failure{70, QStringLiteral("書き込みできません。")};
            done << "never";
        });
        QCOMPARE(done, QStringList{"first"});
        QCOMPARE(r.texts.size(), 1);
        QVERIFY(r.texts[0].endsWith(QStringLiteral("【エラーコード＝70】")));

        // The next event starts afresh and runs to its end.
        trap(r.services(), [&] { done << "again"; });
        QCOMPARE(done, (QStringList{"first", "again"}));
        // The second step threw nothing, so no new report is added to the one from the first step.
        QCOMPARE(r.texts.size(), 1);
    }

    void trapCatchesForeignExceptions()
    {
        Reports r;
        trap(r.services(), [] { throw std::runtime_error("boom"); });
        // A thrown int derives from no exception class, yet it is still reported once.
        trap(r.services(), [] { throw 42; });
        QCOMPARE(r.texts.size(), 2);
        for (const QString &t : r.texts) {
            QVERIFY(t.contains(QStringLiteral("【エラーコード＝")));
            // Foreign exceptions get a non-empty description, since an empty one would make the
            // text start with CR, as in the empty-description row above.
            QVERIFY(!t.startsWith(QStringLiteral("\r")));
        }
    }

    // A box that cannot be shown is given up on: its failure goes no further than the
    // report, and the program carries on, the next failure reported as ever.
    void aReportThatFailsDoesNotEscape_data()
    {
        QTest::addColumn<QString>("thrown");
        QTest::newRow("a standard exception") << QStringLiteral("runtime_error");
        QTest::newRow("out of memory") << QStringLiteral("bad_alloc");
        QTest::newRow("a failure of ours") << QStringLiteral("Failure");
        QTest::newRow("anything else") << QStringLiteral("int");
    }
    void aReportThatFailsDoesNotEscape()
    {
        QFETCH(QString, thrown);
        // Counts every call to the box, including those that throw, so each check shows the report
        // tried the box exactly once and did not retry.
        int tries = 0;
        bool boxFails = true;
        QStringList shown;
        Services s;
        s.showMessage = [&](const QString &text, const QString &) {
            ++tries;
            if (!boxFails)
                shown << text;
            else if (thrown == QLatin1String("runtime_error"))
                throw std::runtime_error("no display");
            else if (thrown == QLatin1String("bad_alloc"))
                throw std::bad_alloc();
            else if (thrown == QLatin1String("Failure"))
                throw Failure{7, QStringLiteral("メモリが不足しています。")};
            else
                throw 42;
        };

        // Called directly, an escaping exception is seen here; through trap(), which may
        // throw nothing, it would end the program.
        QVERIFY_THROWS_NO_EXCEPTION(reportFailure(s, 53, QStringLiteral("x")));
        QCOMPARE(tries, 1);

        // The box throws again here; reaching the next line shows trap kept that exception in.
        trap(s, [] { throw Failure{1, QStringLiteral("x")}; });
        QCOMPARE(tries, 2);

        // The next failure reaches a box that works.
        boxFails = false;
        trap(s, [] { throw Failure{70, QStringLiteral("書き込みできません。")}; });
        QCOMPARE(tries, 3);
        QCOMPARE(shown, QStringList{QStringLiteral("書き込みできません。\r\r【エラーコード＝70】")});
    }
};

// Runs without a GUI application, since no box is ever really shown.
QTEST_GUILESS_MAIN(TestErrorReport)
#include "test_errorreport.moc"
