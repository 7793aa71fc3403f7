/*
 * Decides whether two query results satisfy a comparison, and keeps "false" apart from "cannot be
 * compared". The entry point is compare: it settles absent sides first, then sends the stored
 * values to registry equality or to the near, contains and order helpers. Each helper returns a
 * Verdict through holds or cannot; only cannot fills in the problem text, so callers should look
 * at problem before reading a false result as a plain mismatch.
 */
#include "app/scenario/Compare.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace app::scenario {

using engine::meta::Value;

namespace {

// The components of a vector or colour; empty for anything else.
std::vector<double> parts(const Value& v) {
    if (auto* p = v.as<engine::Vec2>())
        return {p->x, p->y};
    if (auto* p = v.as<engine::Vec3>())
        return {p->x, p->y, p->z};
    if (auto* p = v.as<engine::Vec4>())
        return {p->x, p->y, p->z, p->w};
    if (auto* c = v.as<engine::Color>())
        return {c->r, c->g, c->b, c->a};
    return {};
}

Verdict holds(bool b) {
    return Verdict{b, {}};
}
Verdict cannot(std::string why) {
    return Verdict{false, std::move(why)};
}

// A number, or a text that holds exactly one (a counter shown in a label).
std::optional<double> numberIn(const Value& v) {
    if (v.isNumber())
        return v.number();
    const auto* text = v.as<std::string>();
    // Empty and very long texts are turned away before any parsing.
    if (!text || text->empty() || text->size() > 64)
        return std::nullopt;
    double x = 0;
    const char* end = text->data() + text->size();
    const auto [at, ec] = std::from_chars(text->data(), end, x);
    // The whole text must be used up: "12" gives 12, but "12 coins" stops at the space and gives
    // nothing. The isfinite test is needed because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || at != end || !std::isfinite(x))
        return std::nullopt;
    return x;
}

Verdict order(const Value& a, Comparison op, const Value& b) {
    const std::optional<double> left = numberIn(a);
    const std::optional<double> right = numberIn(b);
    // The message names the side that is not numeric, and the left one when both fail.
    if (!left || !right)
        return cannot(std::string(describe(op)) + " compares numbers (or texts holding one), not " +
                      (left ? b.kindName() : a.kindName()));
    const double x = *left;
    const double y = *right;
    switch (op) {
    case Comparison::Less:
        return holds(x < y);
    case Comparison::LessEqual:
        return holds(x <= y);
    case Comparison::Greater:
        return holds(x > y);
    // The default stands for >=, as compare handles the operators that are not orderings before
    // calling here.
    default:
        return holds(x >= y);
    }
}

// Numbers are tried first, since parts returns an empty list for them. With the tolerance of 1e-4,
// 2.00005 is near 2 but 2.001 is not.
Verdict near(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber())
        return holds(std::fabs(a.number() - b.number()) <= nearTolerance);
    const std::vector<double> pa = parts(a);
    const std::vector<double> pb = parts(b);
    // Only the component count has to agree, so a Vec4 can be compared with a Color, while a Vec2
    // against a Vec3 is a problem and not a mismatch.
    if (pa.empty() || pb.empty() || pa.size() != pb.size())
        return cannot("~= compares two numbers or two vectors of one size, not " + a.kindName() +
                      " and " + b.kindName());
    for (std::size_t i = 0; i < pa.size(); ++i)
        if (std::fabs(pa[i] - pb[i]) > nearTolerance)
            return holds(false);
    return holds(true);
}

Verdict contains(const Value& a, const Value& b) {
    // The search is case-sensitive, and an empty text is found in every text. List items go
    // through valuesEqual, so an item must equal the value as a whole; an empty list gives a plain
    // false.
    if (auto* text = a.as<std::string>()) {
        if (auto* part = b.as<std::string>())
            return holds(text->find(*part) != std::string::npos);
        return cannot("contains looks for a text in a text, not " + b.kindName());
    }
    if (auto* list = a.as<Value::List>()) {
        for (const Value& item : *list)
            if (engine::meta::valuesEqual(item, b))
                return holds(true);
        return holds(false);
    }
    return cannot("contains looks in a text or a list, not " + a.kindName());
}

} // namespace

std::string typeWord(const Found& found) {
    if (found.absent)
        return "absent";
    // An enum value is excluded here so that it reports its own kind name even if it also counts
    // as a number.
    if (found.value.isNumber() && !found.value.as<engine::meta::EnumValue>())
        return "number";
    return found.value.kindName();
}

Verdict compare(const Found& left, Comparison op, const Found& right) {
    // Absent equals only absent: == holds when both sides are absent and != when just one is.
    // Other operators report a problem, and the values are not read in this branch.
    if (left.absent || right.absent) {
        const bool same = left.absent && right.absent;
        if (op == Comparison::Equal)
            return holds(same);
        if (op == Comparison::NotEqual)
            return holds(!same);
        return cannot(std::string(describe(op)) + " needs stored values, and absent is none");
    }
    const Value& a = left.value;
    const Value& b = right.value;
    switch (op) {
    case Comparison::Equal:
        return holds(engine::meta::valuesEqual(a, b));
    case Comparison::NotEqual:
        return holds(!engine::meta::valuesEqual(a, b));
    case Comparison::Near:
        return near(a, b);
    case Comparison::Contains:
        return contains(a, b);
    default:
        return order(a, op, b);
    }
}

} // namespace app::scenario
