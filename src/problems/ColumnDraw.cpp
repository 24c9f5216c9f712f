/*
 * Counts and unranks carry-free + and - operand triples with a small automaton over the ten digit
 * columns, highest first. A state records which operands still equal the lower or upper end of the
 * range and which bounded numbers still equal the result bound. For ordered rules it also records
 * whether a has already pulled ahead of b. CountFrom fills a memo per column and state, At walks
 * that memo to turn an index into digits, and RandomBelow128 supplies a uniform index.
 */
#include "problems/ColumnDraw.h"

#include "problems/ProblemKinds.h"

#include <limits>
#include <stdexcept>

namespace {

// A count of triples is at most (10^10)^3, far below the all-ones value, so this marker never
// clashes with a real count.
constexpr TripleCount NotCounted = ~TripleCount{0};
constexpr std::int64_t AllColumnsMax = 9'999'999'999; // the largest number of ColumnDigits digits

// The digits of a number of at most ten digits, highest first.
std::array<int, TColumnDraw::ColumnDigits> DigitsOf(std::int64_t v) {
    std::array<int, TColumnDraw::ColumnDigits> digits{};
    // Digits are filled from the lowest column up, so shorter numbers get leading zeros: 305
    // becomes seven 0s, then 3, 0, 5.
    for (int column = TColumnDraw::ColumnDigits; column-- > 0; v /= 10)
        digits[static_cast<std::size_t>(column)] = static_cast<int>(v % 10);
    return digits;
}

std::uint64_t Random64(TRandomSource& random) {
    const auto draw32 = [&] {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(random.RandomInRange(
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    };
    const std::uint64_t high = draw32();
    // Each 32-bit draw spans the whole int32 range and so gives 32 bits; the first draw makes the
    // high half.
    return high << 32 | draw32();
}

} // namespace

std::vector<TColumnRule> NoRegroupRules(ProblemType type) {
    const TProblemKind& kind = KindOf(type);
    if (kind.Operations != TOperations::opAddSub)
        return {}; // its × ÷ forms have no column rules
    return {kind.ColumnRules.begin(), kind.ColumnRules.end()};
}

TColumnDraw::TColumnDraw(std::int64_t lo, std::int64_t hi, const TColumnRule& rule,
                         std::optional<std::int64_t> bound)
    : FOrdered(rule.Ordered) {
    if (lo < 0 || hi < lo || hi > AllColumnsMax || rule.Allowed == nullptr)
        throw std::invalid_argument("column draws need a range within 0 to 10^10 - 1");
    // Returning here leaves FCounts empty and FCount at 0, so At turns down every index.
    if (bound && *bound < 0)
        return; // no number of digits is below 0
    for (int k = 0; k < 3; ++k) {
        const bool drawn = k < 2 || rule.Third;
        FEnds[0][static_cast<std::size_t>(k)] = DigitsOf(drawn ? lo : 0);
        FEnds[1][static_cast<std::size_t>(k)] = DigitsOf(drawn ? hi : 0);
    }
    FStart = rule.Third ? 0x3F : 0x0F; // c is 0 whatever its ends say
    // A bound of ten 9s or more cannot be passed, because bounded numbers get one digit per
    // column. So the bound bits are set only for a smaller bound.
    if (bound && *bound < AllColumnsMax) {
        FBound = DigitsOf(*bound);
        for (std::size_t j = 0; j < rule.Bounded.size(); ++j)
            if (rule.Bounded[j] != nullptr)
                FStart |= 0x40 << j;
    }
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b)
            for (int c = 0; c <= (rule.Third ? 9 : 0); ++c) {
                if (!rule.Allowed(a, b, c))
                    continue;
                TDigits d{static_cast<std::uint8_t>(a),
                          static_cast<std::uint8_t>(b),
                          static_cast<std::uint8_t>(c),
                          {0, 0}};
                for (std::size_t j = 0; j < rule.Bounded.size(); ++j)
                    if (rule.Bounded[j] != nullptr)
                        d.Made[j] = static_cast<std::int8_t>(rule.Bounded[j](a, b, c));
                FDigits.push_back(d);
            }
    FCounts.assign(Slot(ColumnDigits + 1, 0), NotCounted);
    FCount = CountFrom(0, FStart);
}

int TColumnDraw::Next(int state, int column, const TDigits& digits) const {
    const auto col = static_cast<std::size_t>(column);
    const int own[3] = {digits.A, digits.B, digits.C};
    for (std::size_t k = 0; k < 3; ++k) {
        for (std::size_t end = 0; end < 2; ++end) {
            const int bit = 1 << (2 * k + end);
            if (!(state & bit))
                continue;
            const int limit = FEnds[end][k][col];
            // A tight lower end rejects a smaller digit and a tight upper end rejects a larger
            // one. Any other allowed digit that differs frees that end for the lower columns. With
            // hi 57, a tight a that takes 5 at the tens stays tight, 3 frees it, and 6 is
            // rejected.
            if (end == 0 ? own[k] < limit : own[k] > limit)
                return -1;
            if (own[k] != limit)
                state &= ~bit;
        }
    }
    for (std::size_t j = 0; j < 2; ++j) {
        const int bit = 0x40 << j;
        if (!(state & bit))
            continue;
        // While a bounded number still equals the bound, a larger digit would push it past the
        // bound.
        if (digits.Made[j] > FBound[col])
            return -1;
        if (digits.Made[j] != FBound[col])
            state &= ~bit;
    }
    // Until a pulls ahead, a digit of a below b's would make a < b. The first larger digit settles
    // the order for all lower columns.
    if (FOrdered && !(state & AboveBit)) {
        if (digits.A < digits.B)
            return -1;
        if (digits.A > digits.B)
            state |= AboveBit;
    }
    return state;
}

TripleCount TColumnDraw::CountFrom(int column, int state) {
    if (column == ColumnDigits)
        return 1;
    TripleCount& stored = FCounts[Slot(column, state)];
    if (stored != NotCounted)
        return stored;
    TripleCount total = 0;
    if (Free(state)) { // every digit triple leads to the same state
        total = static_cast<TripleCount>(FDigits.size()) * CountFrom(column + 1, state);
    } else {
        for (const TDigits& digits : FDigits)
            if (const int next = Next(state, column, digits); next >= 0)
                total += CountFrom(column + 1, next);
    }
    stored = total;
    return total;
}

std::array<std::int64_t, 3> TColumnDraw::At(TripleCount index) const {
    if (index >= FCount)
        throw std::out_of_range("no triple with this index");
    std::array<std::int64_t, 3> triple{};
    int state = FStart;
    for (int column = 0; column < ColumnDigits; ++column) {
        const TDigits* taken = nullptr;
        if (Free(state)) {
            // In a free state every digit triple leads to the same state, so the index splits
            // evenly. Its quotient picks the digit triple and its remainder carries on to the next
            // column.
            const TripleCount each = column + 1 == ColumnDigits ? 1 : Stored(column + 1, state);
            taken = &FDigits[static_cast<std::size_t>(index / each)];
            index %= each;
        } else {
            for (const TDigits& digits : FDigits) {
                const int next = Next(state, column, digits);
                if (next < 0)
                    continue;
                // Every count read here was stored by CountFrom, since CountFrom visits each state
                // reachable from FStart.
                const TripleCount below = column + 1 == ColumnDigits ? 1 : Stored(column + 1, next);
                if (index < below) {
                    taken = &digits;
                    state = next;
                    break;
                }
                index -= below;
            }
        }
        triple[0] = triple[0] * 10 + taken->A;
        triple[1] = triple[1] * 10 + taken->B;
        triple[2] = triple[2] * 10 + taken->C;
    }
    return triple;
}

std::array<std::int64_t, 3> TColumnDraw::Draw(TRandomSource& random) const {
    return At(RandomBelow128(random, FCount));
}

TripleCount RandomBelow128(TRandomSource& random, TripleCount n) {
    if (n <= std::numeric_limits<std::uint64_t>::max())
        return RandomBelow64(random, static_cast<std::uint64_t>(n));
    const TripleCount uneven = (0 - n) % n; // 2^128 mod n
    for (;;) {
        const TripleCount high = Random64(random);
        const TripleCount x = high << 64 | Random64(random);
        // Turning down x below 2^128 mod n leaves a run of values whose length is a multiple of n,
        // so each residue comes up equally often.
        if (x >= uneven)
            return x % n;
    }
}
