// What a tap on a look does to the save: a look not yet bought is paid for and put on in one
// batch, or refused without a write when the money cannot pay it; a look bought before is put on
// again with one write; and no other key is ever touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "shop/Purchase.h"

namespace escort::test {
namespace {

// A store that tells how its writes were batched.
class BatchedStore final : public KeyValueStore {
public:
    // Reads go straight to the inner store and leave no record, so the list holds writes and batch
    // ends only.
    bool has(std::string_view key) const override { return inner.has(key); }
    std::int32_t read(std::string_view key) const override { return inner.read(key); }
    Values allValues() const override { return inner.allValues(); }
    void write(std::string_view key, std::int32_t value) override
    {
        // The value lands at once, even inside a batch; only the label, such as "batched money" or
        // "alone heroLook", tells the two apart.
        inner.write(key, value);
        writes.push_back((depth > 0 ? "batched " : "alone ") + std::string(key));
    }
    void beginBatch() override { ++depth; }
    void endBatch() noexcept override
    {
        // Batches may nest: going from depth 2 to 1 records nothing, and only the outermost end
        // adds "end".
        if (--depth == 0) writes.push_back("end");
    }

    MemoryStore inner;
    std::vector<std::string> writes;
    int depth = 0;
};

// One row of the table: the whole save before and after the tap, and the records BatchedStore
// should hold.
struct Tap {
    const char* what;
    KeyValueStore::Values before;
    LookOnSale look;
    ShopAnswer answer;
    KeyValueStore::Values after;
    std::vector<std::string> writes;
};

TEST(Purchase, EachTapPaysAndPutsOnTogetherOrRefusesOrPutsOnAgain)
{
    const KeyValueStore::Values level = {{"level", 7}, {"levelScore", 12}, {"levelNumScore", 2}, {"sound", 0}};
    // Adds the level's keys to a case's own. As they are in the expected save as well, a purchase
    // that changed or dropped one would fail the comparison.
    const auto with = [&](KeyValueStore::Values values) {
        values.insert(level.begin(), level.end());
        return values;
    };
    const std::vector<std::string> bought = {"batched money", "batched looksBought", "batched heroLook", "end"};
    // A look's number is its bit in looksBought: look 2 at 250 turns 361 into 111 and sets 1 << 2,
    // which is 4. Look 6 adds 64 and must leave bits 2 and 30 alone. A price of -40 counts as 0,
    // so the balance stays 10, yet a balance of -5 cannot pay even 0. Looks 4 | 8 already include
    // look 3, so it goes on for nothing although 3 coins could not pay 500.
    const std::vector<Tap> taps = {
        {"a look paid for", with({{"money", 361}}), {{2}, Wearer::Hero, 250}, ShopAnswer::Bought,
            with({{"money", 111}, {"looksBought", 4}, {"heroLook", 2}}), bought},
        {"the last coin spent", with({{"money", 250}}), {{2}, Wearer::Hero, 250}, ShopAnswer::Bought,
            with({{"money", 0}, {"looksBought", 4}, {"heroLook", 2}}), bought},
        {"one coin short", with({{"money", 249}}), {{2}, Wearer::Hero, 250}, ShopAnswer::TooDear,
            with({{"money", 249}}), {}},
        {"no money saved at all", {}, {{1}, Wearer::Hero, 100}, ShopAnswer::TooDear, {}, {}},
        {"a damaged, negative balance", with({{"money", -5}}), {{1}, Wearer::Hero, 0}, ShopAnswer::TooDear,
            with({{"money", -5}}), {}},
        {"a price below nothing is free, not a gift", with({{"money", 10}}), {{1}, Wearer::Hero, -40},
            ShopAnswer::Bought, with({{"money", 10}, {"looksBought", 2}, {"heroLook", 1}}),
            {"batched money", "batched looksBought", "batched heroLook", "end"}},
        {"the guards' look, beside the hero's, keeps the looks bought before",
            with({{"money", 900}, {"looksBought", 4 | 1 << 30}, {"heroLook", 2}}), {{6}, Wearer::Guard, 600},
            ShopAnswer::Bought,
            with({{"money", 300}, {"looksBought", 4 | 1 << 30 | 1 << 6}, {"heroLook", 2}, {"guardLook", 6}}),
            {"batched money", "batched looksBought", "batched guardLook", "end"}},
        {"a look bought before put on again, free", with({{"money", 3}, {"looksBought", 4 | 8}, {"heroLook", 2}}),
            {{3}, Wearer::Hero, 500}, ShopAnswer::PutOn, with({{"money", 3}, {"looksBought", 12}, {"heroLook", 3}}),
            {"alone heroLook"}},
        {"their own clothes put on again", with({{"looksBought", 4}, {"heroLook", 2}}), {{0}, Wearer::Hero, 0},
            ShopAnswer::PutOn, with({{"looksBought", 4}, {"heroLook", 0}}), {"alone heroLook"}},
        {"what is on already", with({{"looksBought", 4}, {"heroLook", 2}}), {{2}, Wearer::Hero, 250},
            ShopAnswer::AlreadyOn, with({{"looksBought", 4}, {"heroLook", 2}}), {}},
        {"their own clothes, on from the start", {}, {{0}, Wearer::Guard, 0}, ShopAnswer::AlreadyOn, {}, {}},
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.what);
        BatchedStore store;
        // Filled through the inner store, so that the starting save does not show up among the
        // recorded writes.
        for (const auto& [key, value] : tap.before) store.inner.write(key, value);
        EXPECT_EQ(buyOrPutOn(store, tap.look), tap.answer);
        EXPECT_EQ(store.inner.values(), tap.after);
        // The saved values alone would not show a purchase split into separate writes; the order
        // and the labels do.
        EXPECT_EQ(store.writes, tap.writes);
    }
}

TEST(Purchase, TheLookWornIsOnlyOneThatWasBought)
{
    MemoryStore store;
    EXPECT_EQ(wornBy(store, Wearer::Hero), LookNumber{0}) << "a first run: their own clothes";
    // Only bit 5 is set, so the guards' look 5 counts as bought, while the hero's look 3 would
    // need bit 3.
    store.write("looksBought", 1 << 5);
    store.write("guardLook", 5);
    store.write("heroLook", 3);
    EXPECT_EQ(wornBy(store, Wearer::Guard), LookNumber{5});
    // A save that names a look never bought, damaged or written by hand, is their own clothes.
    EXPECT_EQ(wornBy(store, Wearer::Hero), LookNumber{0});
    // None of these may reach the bit test as a plain shift: -1 and 2147483647 are not valid shift
    // counts for 32 bits, and 31 is the sign bit.
    for (const std::int32_t nonsense : {-1, 31, 2147483647}) {
        store.write("heroLook", nonsense);
        EXPECT_EQ(wornBy(store, Wearer::Hero), LookNumber{0}) << nonsense;
    }
    // Look 0 counts as bought although bit 0 is not set in the saved 32.
    EXPECT_TRUE(isBought(store, LookNumber{0}));
    EXPECT_FALSE(isBought(store, LookNumber{4}));
}

}  // namespace
}  // namespace escort::test
