#include "basis/CanonicalForm.h"

#include <algorithm>
#include <bit>
#include <map>

namespace lumisplit {

namespace {

// The minimal qualified groups: qualified, and no member can be left out.
std::vector<std::uint32_t> MinimalGroups(int n, const std::vector<bool>& qualified) {
    std::vector<std::uint32_t> minimal;
    for (std::uint32_t g = 1; g < qualified.size(); ++g) {
        if (!qualified[g])
            continue;
        bool least = true;
        for (int j = 0; j < n && least; ++j)
            if ((g >> j) & 1u)
                least = !qualified[g & ~(1u << j)];
        if (least)
            minimal.push_back(g);
    }
    return minimal;
}

// Participants are told apart by colours 0 .. n - 1 (equal colour: not told
// apart yet); a colouring is refined and searched, never renumbered by the
// codes it came in with, so that the same structure gives the same tree.
using Colours = std::vector<int>;

class Search {
public:
    Search(int n, const std::vector<bool>& qualified)
        : m_n(n), m_qualified(qualified), m_minimal(MinimalGroups(n, qualified)) {}

    CanonicalForm Run() {
        Colours start(static_cast<std::size_t>(m_n), 0);
        Visit(Refined(std::move(start)));
        return {std::move(m_best), std::move(m_bestPlace)};
    }

private:
    // A minimal group as the sorted colours of its members, one per 4 bits
    // (colour + 1, so that groups of different sizes differ).
    std::uint64_t GroupKey(std::uint32_t group, const Colours& colours) const {
        int members[32];
        int count = 0;
        for (int j = 0; j < m_n; ++j)
            if ((group >> j) & 1u)
                members[count++] = colours[static_cast<std::size_t>(j)];
        std::sort(members, members + count);
        std::uint64_t key = 0;
        for (int i = 0; i < count; ++i)
            key = key << 4 | static_cast<std::uint64_t>(members[i] + 1);
        return key;
    }

    // Splits every colour by what the minimal groups of each participant look
    // like, until nothing splits; the new colours keep the old order.
    Colours Refined(Colours colours) const {
        for (;;) {
            using Signature = std::pair<int, std::vector<std::uint64_t>>;
            std::vector<Signature> signatures(static_cast<std::size_t>(m_n));
            for (int p = 0; p < m_n; ++p) {
                Signature& s = signatures[static_cast<std::size_t>(p)];
                s.first = colours[static_cast<std::size_t>(p)];
                for (std::uint32_t group : m_minimal)
                    if ((group >> p) & 1u)
                        s.second.push_back(GroupKey(group, colours));
                std::sort(s.second.begin(), s.second.end());
            }
            std::vector<Signature> distinct = signatures;
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            Colours next(static_cast<std::size_t>(m_n));
            for (int p = 0; p < m_n; ++p)
                next[static_cast<std::size_t>(p)] =
                    static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(),
                                                      signatures[static_cast<std::size_t>(p)]) -
                                     distinct.begin());
            const auto classes = [](Colours c) {
                std::ranges::sort(c);
                return std::unique(c.begin(), c.end()) - c.begin();
            };
            const bool split = classes(next) > classes(colours);
            colours = std::move(next);
            if (!split)
                return colours;
        }
    }

    bool Exchangeable(int a, int b) const {
        Renumbering swap(static_cast<std::size_t>(m_n));
        for (int j = 0; j < m_n; ++j)
            swap[static_cast<std::size_t>(j)] = j == a ? b : (j == b ? a : j);
        for (std::uint32_t g = 0; g < m_qualified.size(); ++g)
            if (m_qualified[g] != m_qualified[RenumberGroup(swap, g)])
                return false;
        return true;
    }

    // Every leaf (all colours distinct) is a numbering; the smallest image wins.
    void Visit(const Colours& colours) {
        std::map<int, std::vector<int>> classes;
        for (int p = 0; p < m_n; ++p)
            classes[colours[static_cast<std::size_t>(p)]].push_back(p);
        const auto open =
            std::ranges::find_if(classes, [](const auto& c) { return c.second.size() > 1; });
        if (open == classes.end()) {
            Leaf(colours);
            return;
        }
        const std::vector<int>& members = open->second;
        // Members that can be exchanged freely give the same leaves whichever
        // goes first: one branch stands for all. Neighbouring swaps generate
        // every exchange.
        bool free = true;
        for (std::size_t i = 1; i < members.size() && free; ++i)
            free = Exchangeable(members[i - 1], members[i]);
        for (int chosen : members) {
            Colours split(colours.size());
            for (int p = 0; p < m_n; ++p) {
                const int c = colours[static_cast<std::size_t>(p)];
                split[static_cast<std::size_t>(p)] = 2 * c + (c == open->first && p != chosen);
            }
            Visit(Refined(std::move(split)));
            if (free)
                break;
        }
    }

    void Leaf(const Colours& colours) {
        const Renumbering& place = colours;
        std::vector<bool> image(m_qualified.size());
        for (std::uint32_t g = 0; g < m_qualified.size(); ++g)
            image[RenumberGroup(place, g)] = m_qualified[g];
        if (m_bestPlace.empty() || image < m_best) {
            m_best = std::move(image);
            m_bestPlace = place;
        }
    }

    int m_n;
    const std::vector<bool>& m_qualified;
    std::vector<std::uint32_t> m_minimal;
    std::vector<bool> m_best;
    Renumbering m_bestPlace;
};

} // namespace

std::uint32_t RenumberGroup(const Renumbering& place, std::uint32_t group) {
    std::uint32_t image = 0;
    for (std::size_t j = 0; j < place.size(); ++j)
        image |= ((group >> j) & 1u) << place[j];
    return image;
}

Renumbering InverseRenumbering(const Renumbering& place) {
    Renumbering back(place.size());
    for (std::size_t j = 0; j < place.size(); ++j)
        back[static_cast<std::size_t>(place[j])] = static_cast<int>(j);
    return back;
}

CanonicalForm Canonical(int n, const std::vector<bool>& qualified) {
    return Search(n, qualified).Run();
}

} // namespace lumisplit
