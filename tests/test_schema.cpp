#include "profile/derivation.h"
#include "profile/schema.h"

#include <QSet>
#include <QtTest>

#include <algorithm>

using namespace mq;

namespace {

// The typed slots a slot's value comes from, through the derived slots it is made of; a
// typed slot comes from itself. Empty when the chain is longer than the slots, that is
// when a slot is made of itself.
QSet<int> typedSources(int slot, int depth = 0)
{
    if (depth > SlotCount)
        return {};
    const SlotRow &row = Schema.at(std::size_t(slot));
    if (row.made == Made::Typed)
        return {slot};
    QSet<int> sources;
    for (const Piece &p : row.of) {
        if (!p.isSlot())
            continue;
        const QSet<int> more = typedSources(p.slot, depth + 1);
        if (more.isEmpty())
            return {};
        sources.unite(more);
    }
    return sources;
}

QList<int> slotPieces(const SlotRow &row)
{
    QList<int> found;
    for (const Piece &p : row.of)
        if (p.isSlot())
            found << p.slot;
    return found;
}

} // namespace

// What any correct schema is: one row per slot in slot order, groups that cover the slots
// once and in order, derived slots made only of slots of their own group that are typed in
// the end, a name for every slot and a caption for every entry.
class TestSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneRowPerSlotInOrder()
    {
        QCOMPARE(int(Schema.size()), SlotCount);
        for (int i = 0; i < SlotCount; ++i)
            QCOMPARE(int(Schema[std::size_t(i)].slot), i);
    }

    // Group 0 first, each group a run of slots, every group there, none twice.
    void groupsCoverEverySlotOnceInOrder()
    {
        QCOMPARE(int(Schema.front().group), 0);
        QCOMPARE(int(Schema.back().group), GroupCount - 1);
        for (int i = 1; i < SlotCount; ++i) {
            const int step = int(Schema[std::size_t(i)].group) - int(Schema[std::size_t(i - 1)].group);
            QVERIFY2(step == 0 || step == 1, qPrintable(QString::number(i)));
        }
    }

    void typedSlotsAreMadeOfNothing()
    {
        for (const SlotRow &row : Schema) {
            if (row.made != Made::Typed)
                continue;
            QVERIFY2(std::all_of(row.of.begin(), row.of.end(), [](const Piece &p) { return p.isEmpty(); }),
                     qPrintable(QString::number(row.slot)));
        }
    }

    // Through the derived slots it reads, every derived slot comes from typed slots only,
    // all of its own group, never from itself.
    void derivedSlotsAreMadeOfTypedSlotsOfTheirGroup()
    {
        for (const SlotRow &row : Schema) {
            if (row.made == Made::Typed)
                continue;
            const QString where = QString::number(row.slot);
            const QList<int> pieces = slotPieces(row);
            for (int s : pieces) {
                QVERIFY2(s >= 0 && s < SlotCount, qPrintable(where));
                QVERIFY2(s != row.slot, qPrintable(where));
                QCOMPARE(Schema[std::size_t(s)].group, row.group);
            }
            const QSet<int> sources = typedSources(row.slot);
            QVERIFY2(!sources.isEmpty(), qPrintable(where + QStringLiteral(": made of itself")));
            for (int s : sources) {
                QCOMPARE(Schema[std::size_t(s)].made, Made::Typed);
                QCOMPARE(Schema[std::size_t(s)].group, row.group);
            }
            if (row.made == Made::Joined) {
                // Two slots at least, the pieces used first, no separator at either end
                // nor two in a row.
                QVERIFY2(pieces.size() >= 2, qPrintable(where));
                const auto firstEmpty =
                    std::find_if(row.of.begin(), row.of.end(), [](const Piece &p) { return p.isEmpty(); });
                QVERIFY2(std::all_of(firstEmpty, row.of.end(), [](const Piece &p) { return p.isEmpty(); }),
                         qPrintable(where));
                QVERIFY2(row.of.front().isSlot() && (firstEmpty - 1)->isSlot(), qPrintable(where));
                for (auto p = row.of.begin(); p + 1 < firstEmpty; ++p)
                    QVERIFY2(p->isSlot() || (p + 1)->isSlot(), qPrintable(where));
            } else {
                QCOMPARE(pieces.size(), 1);
                QVERIFY2(row.of[0].isSlot() && std::all_of(row.of.begin() + 1, row.of.end(), [](const Piece &p) {
                             return p.isEmpty();
                         }),
                         qPrintable(where));
            }
        }
    }

    // A screen reader tells every box apart; a message names every entry by a caption of
    // its own, and a derived slot, which has no entry, by its number.
    void namesAndCaptions()
    {
        QSet<QString> names, captions;
        for (const SlotRow &row : Schema) {
            const QString name = slotName(row.slot);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(QString::number(row.slot)));
            names.insert(name);
            if (row.made == Made::Typed) {
                QVERIFY2(row.caption && !slotCaption(row.slot).trimmed().isEmpty(), qPrintable(name));
                captions.insert(slotCaption(row.slot));
            } else {
                QVERIFY2(!row.caption, qPrintable(name));
                QCOMPARE(slotCaption(row.slot), QStringLiteral("欄 %1").arg(row.slot));
            }
        }
        QCOMPARE(names.size(), SlotCount);
        QCOMPARE(captions.size(), qsizetype(InputSlots.size()));
    }

    // The two lists are the typed and the derived rows, each in slot order.
    void inputAndDerivedSlotsSplitTheRows()
    {
        QList<int> typed, derived;
        for (const SlotRow &row : Schema)
            (row.made == Made::Typed ? typed : derived) << row.slot;
        QCOMPARE(QList<int>(InputSlots.begin(), InputSlots.end()), typed);
        QCOMPARE(QList<int>(DerivedSlots.begin(), DerivedSlots.end()), derived);
    }

    // The derivation reads what the schema says and nothing else: a change to one entry
    // changes exactly the derived values made of it.
    void aDerivedValueFollowsExactlyItsSources_data()
    {
        QTest::addColumn<int>("entry");
        for (int s : InputSlots)
            QTest::addRow("%s", qPrintable(slotName(s))) << s;
    }
    void aDerivedValueFollowsExactlyItsSources()
    {
        QFETCH(int, entry);
        Record entries;
        // Half-width kana and digits, which every conversion changes.
        for (int s : InputSlots)
            entries[std::size_t(s)] = QStringLiteral("ｶ%1").arg(s);
        const Record before = deriveRecord(entries);
        entries[std::size_t(entry)] = QStringLiteral("ﾀﾞ%1").arg(entry);
        const Record after = deriveRecord(entries);
        for (int s : DerivedSlots) {
            const bool madeOfIt = typedSources(s).contains(entry);
            QVERIFY2((before[std::size_t(s)] != after[std::size_t(s)]) == madeOfIt,
                     qPrintable(QStringLiteral("%1 after a change to %2").arg(slotName(s), slotName(entry))));
        }
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
