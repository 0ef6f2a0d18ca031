/*
 * Suggests a known name for a misspelt one. It measures byte-wise edit distance and takes the
 * closest known name within a limit that grows with the misspelt name's length.
 */
#include "name_suggestion.hpp"

#include <algorithm>
#include <vector>

std::size_t editDistance(const std::string& a, const std::string& b)
{
    // Only two rows of the distance table are kept, so memory grows with b's length alone.
    // previous holds row i - 1 and row holds row i; after the last swap, previous is the finished
    // row.
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, replace});
        }
        std::swap(previous, row);
    }
    return previous[b.size()];
}

std::string nearestName(const std::string& name, const std::set<std::string>& known)
{
    // The allowed distance is a third of the name's length and at least one: 'welcome' (7 bytes)
    // allows 2, and 'key' allows 1.
    const std::size_t allowed = std::max<std::size_t>(1, std::max(name.size(), std::size_t{2}) / 3);
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& candidate : known) {
        if (candidate == name)
            continue;
        const std::size_t distance = editDistance(name, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string didYouMean(const std::string& name, const std::set<std::string>& known)
{
    const std::string near = nearestName(name, known);
    return near.empty() ? std::string() : " (did you mean '" + near + "'?)";
}
