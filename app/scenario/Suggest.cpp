#include "app/scenario/Suggest.h"

#include "app/scenario/Excerpt.h"

#include <algorithm>

namespace app::scenario {

std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& names,
                       std::size_t limit) {
    std::string_view best;
    std::size_t bestDistance = limit;
    // Names are short: a word far longer than any is no near miss, and is not measured.
    constexpr std::size_t longestName = 128;
    if (wrong.size() > longestName)
        return {};
    for (std::string_view n : names) {
        const std::size_t gap =
            n.size() > wrong.size() ? n.size() - wrong.size() : wrong.size() - n.size();
        if (gap >= bestDistance)
            continue; // at least that many edits

        const std::size_t d = editDistance(wrong, n);
        if (d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best.empty() ? std::string() : ", did you mean " + quotedExcerpt(best) + "?";
}

} // namespace app::scenario
