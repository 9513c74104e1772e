#include "profile/derivation.h"

#include "profile/kana.h"

namespace mq {

namespace {

// The derived slots in an order where a slot made of another derived slot comes after
// it; the schema lists them by number.
constexpr auto derivationOrder()
{
    std::array<int, DerivedSlots.size()> order{};
    std::array<bool, SlotCount> done{};
    for (int slot : InputSlots)
        done[std::size_t(slot)] = true;
    std::size_t n = 0;
    while (n < order.size()) {
        const std::size_t before = n;
        for (int slot : DerivedSlots) {
            if (done[std::size_t(slot)])
                continue;
            bool ready = true;
            for (const Piece &p : rowOf(slot).of)
                ready = ready && (!p.isSlot() || done[std::size_t(p.slot)]);
            if (ready) {
                order[n++] = slot;
                done[std::size_t(slot)] = true;
            }
        }
        if (n == before)
            throw "a derived slot is made of itself"; // stops the compilation
    }
    return order;
}

constexpr auto DerivationOrder = derivationOrder();

QString joined(const SlotRow &row, const Record &values)
{
    // Sized once: the pieces may be long, and a growing copy would move them repeatedly.
    qsizetype length = 0;
    for (const Piece &p : row.of)
        length += p.isSlot() ? values[std::size_t(p.slot)].size() : !p.isEmpty();
    QString value;
    value.reserve(length);
    for (const Piece &p : row.of) {
        if (p.isSlot())
            value += values[std::size_t(p.slot)];
        else if (!p.isEmpty())
            value += QChar(p.separator);
    }
    return value;
}

} // namespace

Record deriveRecord(const Record &entries)
{
    Record values;
    for (int slot : InputSlots)
        values[slot] = entries[slot];
    for (int slot : DerivationOrder) {
        const SlotRow &row = rowOf(slot);
        switch (row.made) {
        case Made::Joined: values[slot] = joined(row, values); break;
        case Made::FullWidth: values[slot] = toFullWidth(values[std::size_t(row.of[0].slot)]); break;
        case Made::Hiragana: values[slot] = toHiragana(values[std::size_t(row.of[0].slot)]); break;
        case Made::Typed: break;
        }
    }
    return values;
}

} // namespace mq
