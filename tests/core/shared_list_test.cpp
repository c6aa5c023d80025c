// A shared list behaves as a plain vector whose copies are independent values, however its
// chunks are shared underneath, and a copy can be read on another thread while the original
// changes.
#include "core/shared_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace marevisk {
namespace {

// Small chunks, so that a few elements cross several chunk boundaries.
using List = SharedList<int, 4>;

List Counting(int n) {
    List list;
    for (int i = 0; i < n; ++i) list.push_back(i);
    return list;
}

std::vector<int> Elements(const List& list) {
    std::vector<int> out;
    list.forEach([&](int v) { out.push_back(v); });
    // Indexing and forEach must agree.
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], out[i]) << i;
    EXPECT_EQ(list.empty(), out.empty());
    return out;
}

std::vector<int> Iota(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

struct Change {
    const char* name;
    int min_size;  // set_back and pop_back need an element
    std::function<void(List&)> apply;
    std::function<void(std::vector<int>&)> model;
};

const Change kChanges[] = {
    {"push_back", 0, [](List& l) { l.push_back(-7); },
     [](std::vector<int>& v) { v.push_back(-7); }},
    {"push_back five", 0,
     [](List& l) {
         for (int i = 0; i < 5; ++i) l.push_back(100 + i);
     },
     [](std::vector<int>& v) {
         for (int i = 0; i < 5; ++i) v.push_back(100 + i);
     }},
    {"set_back", 1, [](List& l) { l.set_back(-1); }, [](std::vector<int>& v) { v.back() = -1; }},
    {"pop_back", 1, [](List& l) { l.pop_back(); }, [](std::vector<int>& v) { v.pop_back(); }},
    {"pop_back then push_back", 1,
     [](List& l) {
         l.pop_back();
         l.push_back(-3);
     },
     [](std::vector<int>& v) {
         v.pop_back();
         v.push_back(-3);
     }},
    {"clear", 0, [](List& l) { l.clear(); }, [](std::vector<int>& v) { v.clear(); }},
};

// Every change to the original leaves a copy as it was, and a change to the copy leaves the
// original, at every size around the chunk boundaries.
TEST(SharedList, ACopyStaysAsItWasWhicheverOfTheTwoChanges) {
    for (int n = 0; n <= 13; ++n) {
        for (const Change& change : kChanges) {
            if (n < change.min_size) continue;
            SCOPED_TRACE(std::string(change.name) + " at size " + std::to_string(n));
            std::vector<int> changed = Iota(n);
            change.model(changed);

            List original = Counting(n);
            const List copy = original;
            change.apply(original);
            EXPECT_EQ(Elements(original), changed);
            EXPECT_EQ(Elements(copy), Iota(n));

            const List kept = Counting(n);
            List altered = kept;
            change.apply(altered);
            EXPECT_EQ(Elements(altered), changed);
            EXPECT_EQ(Elements(kept), Iota(n));
        }
    }
}

// Many lists copied from one another at random and changed at random each hold what a vector
// given the same changes holds.
TEST(SharedList, RandomCopiesAndChangesMatchPlainVectors) {
    std::mt19937 random(7);
    std::vector<List> lists(4);
    std::vector<std::vector<int>> models(4);
    for (int step = 0; step < 3000; ++step) {
        const std::size_t i = random() % lists.size();
        const int what = int(random() % 10);
        if (what < 5) {
            const int v = int(random() % 1000);
            lists[i].push_back(v);
            models[i].push_back(v);
        } else if (what < 6 && !models[i].empty()) {
            lists[i].set_back(-step);
            models[i].back() = -step;
        } else if (what < 8 && !models[i].empty()) {
            lists[i].pop_back();
            models[i].pop_back();
        } else if (what < 9) {
            const std::size_t from = random() % lists.size();
            lists[i] = lists[from];
            models[i] = models[from];
        } else if (random() % 8 == 0) {
            lists[i].clear();
            models[i].clear();
        }
        for (std::size_t k = 0; k < lists.size(); ++k)
            ASSERT_EQ(Elements(lists[k]), models[k]) << "list " << k << " after step " << step;
    }
}

TEST(SharedList, ComparesElements) {
    List grown_from_copy = Counting(5);
    const List copy = grown_from_copy;
    grown_from_copy.push_back(9);
    grown_from_copy.pop_back();

    List changed_last = Counting(9);
    changed_last.set_back(100);
    List popped_to_eight = Counting(9);
    popped_to_eight.pop_back();

    struct Case {
        const char* name;
        List a, b;
        bool equal;
    } cases[] = {
        {"both empty", List(), List(), true},
        {"emptied and never filled",
         [] {
             List l = Counting(6);
             l.clear();
             return l;
         }(),
         List(), true},
        {"built separately, same elements", Counting(9), Counting(9), true},
        {"built from the initializer list", List{0, 1, 2, 3, 4}, Counting(5), true},
        {"a copy", copy, Counting(5), true},
        {"grown and shrunk back", grown_from_copy, copy, true},
        {"popped back to the same", popped_to_eight, Counting(8), true},
        {"one longer", Counting(8), Counting(9), false},
        {"empty and not", List(), Counting(1), false},
        {"last element differs", changed_last, Counting(9), false},
        {"first element differs", List{5, 1, 2, 3, 4}, Counting(5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
    }
}

TEST(SharedList, LineageIsSharedByCopiesAndWhatGrowsFromThemUntilEmptied) {
    const List first = Counting(6);
    List longer = first;
    for (int i = 0; i < 9; ++i) longer.push_back(i);
    List changed = first;
    changed.set_back(50);
    changed.pop_back();
    changed.pop_back();

    List cleared = first;
    cleared.clear();
    List cleared_and_grown = cleared;
    cleared_and_grown.push_back(0);

    struct Case {
        const char* name;
        const List& a;
        const List& b;
        bool same;
    } cases[] = {
        {"itself", first, first, true},
        {"a copy grown by pushes", longer, first, true},
        {"a copy changed at its end", changed, first, true},
        {"built separately with the same elements", Counting(6), first, false},
        {"cleared", cleared, first, false},
        {"cleared, then grown again", cleared_and_grown, first, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.sameLineage(c.b), c.same) << c.name;
        EXPECT_EQ(c.b.sameLineage(c.a), c.same) << c.name;
    }
}

// Emptied element by element, a list starts a new lineage when it grows again, as it does when
// cleared: it no longer grows from what it held.
TEST(SharedList, ALineageEndsWhenTheListIsPoppedEmpty) {
    for (const int n : {1, 4, 6}) {
        List list = Counting(n);
        const List before = list;
        for (int i = 0; i < n; ++i) list.pop_back();
        list.push_back(0);
        EXPECT_FALSE(list.sameLineage(before)) << n;
    }
}

// A copy read on another thread sees exactly its own elements while the original keeps being
// pushed to and changed at its end on this one (run under the thread sanitizer, this also
// shows the two share nothing they both write).
TEST(SharedList, ACopyReadOnAnotherThreadSeesOnlyItsOwnElements) {
    using Big = SharedList<int, 8>;
    Big original;
    for (int i = 0; i < 1000; ++i) original.push_back(i);
    std::atomic<bool> writing{true};
    std::atomic<int> passes{0};
    std::atomic<bool> wrong{false};
    std::thread reader([copy = original, &writing, &passes, &wrong] {
        // At least one whole pass, then as many as fit while the original changes.
        do {
            bool ok = copy.size() == 1000;
            for (std::size_t i = 0; ok && i < copy.size(); ++i) ok = copy[i] == int(i);
            if (!ok) wrong = true;
            ++passes;
        } while (writing.load());
    });
    // Each round changes the last element (the first round, one the copy holds), drops it and
    // grows by two.
    for (int i = 0; i < 20000; ++i) {
        original.set_back(-i);
        original.pop_back();
        original.push_back(-i);
        original.push_back(-i);
    }
    writing = false;
    reader.join();
    EXPECT_FALSE(wrong.load());
    EXPECT_GE(passes.load(), 1);
    EXPECT_EQ(original.size(), 21000u);
    EXPECT_EQ(original[998], 998);
    EXPECT_EQ(original[999], 0);
}

}  // namespace
}  // namespace marevisk
