#include "app/scenario/Suggest.h"

#include "engine/meta/TypeInfo.h"

#include "app/scenario/Excerpt.h"

#include <algorithm>
#include <cctype>
#include <utility>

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
            // Before this write, row[j] is the cell above, row[j - 1] the cell to the left and
            // diagonal the cell above left. For "ab" against "b" the row goes from 0 1 to 1 1 to 2
            // 1, giving distance 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string didYouMean(std::string_view wrong, const std::vector<std::string_view>& names,
                       std::size_t limit) {
    // Names are short: a word far longer than any is no near miss, and is not measured.
    constexpr std::size_t longestName = 128;
    if (wrong.size() > longestName)
        return {};
    // Near misses by spelling, then names holding the word in any case (`level` ->
    // `CurrentLevel`), closest first; a few of them.
    constexpr std::size_t shown = 3;
    const std::string part = wrong.size() >= 3 ? lowered(wrong) : std::string();
    std::vector<std::pair<std::size_t, std::string_view>> near;
    for (std::string_view n : names) {
        if (std::any_of(near.begin(), near.end(), [&](const auto& p) { return p.second == n; }))
            continue;
        const std::size_t gap =
            n.size() > wrong.size() ? n.size() - wrong.size() : wrong.size() - n.size();
        // The length gap is a lower bound on the distance, so the table is skipped when the gap
        // alone reaches the limit.
        const std::size_t d = gap < limit ? editDistance(wrong, n) : gap; // at least that many
        if (d < limit)
            near.emplace_back(d, n);
        else if (!part.empty() && lowered(n).find(part) != std::string::npos)
            near.emplace_back(limit + n.size(), n);
    }
    // Stable, so names of equal rank keep the caller's order.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (near.size() > shown)
        near.resize(shown);
    std::string out;
    for (std::size_t i = 0; i < near.size(); ++i) {
        out += i == 0 ? ", did you mean " : (i + 1 == near.size() ? " or " : ", ");
        out += quotedExcerpt(near[i].second);
    }
    return out.empty() ? out : out + "?";
}

// The suggestion with the help line of the member it names, when that member has one:
// `, did you mean "throttle" (the pedal, -1 to 1)?`. Several names get none: one line after
// the list would read as the last name's.
std::string withMemberHelp(const std::string& suggested, const engine::meta::TypeInfo* type) {
    if (suggested.empty() || !type || suggested.back() != '?' ||
        std::count(suggested.begin(), suggested.end(), '"') != 2)
        return suggested;
    auto named = [&suggested](const std::string& name) {
        return suggested.find("\"" + name + "\"") != std::string::npos;
    };
    std::string help;
    for (const engine::meta::FieldInfo* f : type->allFields())
        if (help.empty() && named(f->name))
            help = f->help;
    for (const engine::meta::TypeInfo* t = type; t && help.empty(); t = t->base())
        for (const engine::meta::OpInfo& o : t->ownOps())
            if (help.empty() && named(o.name))
                help = o.help;
    if (help.empty())
        return suggested;
    return suggested.substr(0, suggested.size() - 1) + " (" + help + ")?";
}

} // namespace app::scenario
