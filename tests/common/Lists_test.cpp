// LIST::Shuffle, N_SORTED_PLIST ordering and reference-counted holders.
#include "common/Lists.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Random.h"

namespace {

TEST(ListShuffle, EveryPermutationOfThreeIsReachedAboutEquallyOften) {
    COMMON::SeedRandom(12345);
    constexpr int kRounds = 60000;
    std::map<std::string, int> seen;
    for (int i = 0; i < kRounds; ++i) {
        LIST<char> list{'a', 'b', 'c'};
        list.Shuffle();
        ASSERT_EQ(list.Count(), 3);
        seen[std::string{list[0], list[1], list[2]}]++;
    }
    ASSERT_EQ(seen.size(), 6u) << "some orders are never produced";
    const double expected = kRounds / 6.0;
    double chi2 = 0;
    for (const auto& [order, count] : seen) chi2 += (count - expected) * (count - expected) / expected;
    // 5 degrees of freedom: 20.5 is the 0.1% point; a biased shuffle (e.g. swapping with any index
    // instead of 0..n) lands in the hundreds.
    EXPECT_LT(chi2, 30.0);
}

TEST(ListShuffle, KeepsTheElementsAndHandlesTinyLists) {
    COMMON::SeedRandom(7);
    LIST<int> empty;
    empty.Shuffle();
    EXPECT_TRUE(empty.IsEmpty());
    LIST<int> one{5};
    one.Shuffle();
    EXPECT_EQ(one[0], 5);

    LIST<int> many;
    for (int i = 0; i < 144; ++i) many.Append(i);
    many.Shuffle();
    std::vector<int> values(many.begin(), many.end());
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 144; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
    EXPECT_NE(values, sorted) << "144 elements came out in their original order";
}

TEST(NSortedPlist, HighestKeysFirstAndEqualKeysInInsertionOrder) {
    struct Item {
        const char* name;
        int key1;
        int key2;
    } items[] = {
        {"a", 5, 0}, {"b", 7, 1}, {"c", 5, 0}, {"d", 5, 2}, {"e", 7, 1}, {"f", -1, 9}, {"g", 5, 0}, {"h", 7, 0},
    };
    N_SORTED_PLIST<Item> list;
    for (Item& item : items) list.Insert(&item, item.key1, item.key2);
    std::string order;
    for (int i = 0; i < list.Count(); ++i) order += list[i]->name;
    EXPECT_EQ(order, "behdacgf");

    EXPECT_TRUE(list.Remove(&items[2]));  // "c"
    EXPECT_FALSE(list.Remove(&items[2]));
    EXPECT_FALSE(list.Contains(&items[2]));
    list.Insert(&items[2], 5, 0);  // goes back in after the other (5, 0) entries
    order.clear();
    for (int i = 0; i < list.Count(); ++i) order += list[i]->name;
    EXPECT_EQ(order, "behdagcf");
}

struct Counted : REFS {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

TEST(SmartPointer, DeletesWithTheLastHolder) {
    int deaths = 0;
    {
        SMART_POINTER<Counted> a(new Counted(&deaths));
        EXPECT_EQ(a->RefCount(), 1u);
        {
            SMART_POINTER<Counted> b = a;
            SMART_POINTER<Counted> c;
            c = b;
            EXPECT_EQ(a->RefCount(), 3u);
            SMART_POINTER<Counted> moved(std::move(c));
            EXPECT_EQ(a->RefCount(), 3u);
        }
        EXPECT_EQ(a->RefCount(), 1u);
        EXPECT_EQ(deaths, 0);
        a = SMART_POINTER<Counted>(new Counted(&deaths));  // the first one goes
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
}

}  // namespace
