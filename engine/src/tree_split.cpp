// The split of an elimination tree between two threads.
//
// A column's parent comes after it.  What a column of Takahashi's equations
// needs of the others, its ancestors, lies on its own path to the root, so
// disjoint subtrees are independent of each other once the columns above
// them, a set closed towards the root, are done.
//
// (The up-looking factorisation was tried on the same split, each row's
// needs being its descendants: on the AMD orderings of grid networks the
// rows at the top of the tree, done one after another, hold half of its
// work, so a second thread cannot pay there.)

#include "tree_split.hpp"

#include <array>
#include <queue>
#include <utility>

namespace engine::detail {

std::vector<signed char> split_tree(const std::vector<int>& parent, const std::vector<double>& work,
                                    double parallel_work)
{
    const std::size_t size = parent.size();
    std::vector<double> subtree(work);
    double total = 0;
    for (std::size_t j = 0; j < size; ++j) {
        total += work[j];
        if (parent[j] >= 0) {
            subtree[static_cast<std::size_t>(parent[j])] += subtree[j];
        }
    }
    if (total < parallel_work) {
        return {};
    }
    std::vector<int> first_child(size, -1);
    std::vector<int> next_sibling(size, -1);
    for (std::size_t j = size; j-- > 0;) {
        if (parent[j] >= 0) {
            next_sibling[j] = first_child[static_cast<std::size_t>(parent[j])];
            first_child[static_cast<std::size_t>(parent[j])] = static_cast<int>(j);
        }
    }
    // The subtrees not yet placed, the largest first.  While one holds more
    // than half of their work its root goes to the top, and its children's
    // subtrees join the others.
    constexpr signed char unplaced = 2;
    std::vector<signed char> part(size, unplaced);
    std::priority_queue<std::pair<double, int>> open;
    double open_work = 0;
    for (std::size_t j = 0; j < size; ++j) {
        if (parent[j] < 0) {
            open.emplace(subtree[j], static_cast<int>(j));
            open_work += subtree[j];
        }
    }
    double top_work = 0;
    while (!open.empty() && open.top().first > open_work / 2) {
        const auto [root_work, root] = open.top();
        open.pop();
        open_work -= root_work;
        for (int child = first_child[static_cast<std::size_t>(root)]; child >= 0;
             child = next_sibling[static_cast<std::size_t>(child)]) {
            open.emplace(subtree[static_cast<std::size_t>(child)], child);
            open_work += subtree[static_cast<std::size_t>(child)];
        }
        part[static_cast<std::size_t>(root)] = top;
        top_work += work[static_cast<std::size_t>(root)];
        // Half the work at the top, one column after another: two threads
        // would share too little.
        if (top_work > total / 2) {
            return {};
        }
    }
    // The rest to the set with less work so far, the largest subtree first.
    std::array<double, 2> load{};
    while (!open.empty()) {
        const auto [root_work, root] = open.top();
        open.pop();
        const signed char which = load[1] < load[0] ? 1 : 0;
        load[static_cast<std::size_t>(which)] += root_work;
        part[static_cast<std::size_t>(root)] = which;
    }
    for (std::size_t j = size; j-- > 0;) {
        if (part[j] == unplaced) {
            part[j] = part[static_cast<std::size_t>(parent[j])];
        }
    }
    return part;
}

}  // namespace engine::detail
