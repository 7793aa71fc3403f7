#include "app/scenario/ScriptAst.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace app::scenario {

namespace {

template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

bool isPlainChar(char c) {
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\f':
    case '\v':
    case '"':
    case '#':
    case '(':
    case ')':
    case ',':
    case ':':
        return false;
    default:
        return true;
    }
}

// A word that reads back as itself without quotes, also between call arguments.
bool isPlainWord(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isPlainChar);
}

// Object names may also hold balanced parentheses bare: `Enemy(Clone)`.
bool isPlainPathName(std::string_view name) {
    int depth = 0;
    for (const char c : name) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) {
                return false;
            }
        } else if (!isPlainChar(c)) {
            return false;
        }
    }
    return !name.empty() && depth == 0;
}

std::string word(std::string_view text) {
    return isPlainWord(text) ? std::string(text) : quoteText(text);
}

bool pathReadsBare(const Query& q) {
    if (q.component.empty() && !q.segments.empty()) {
        return false; // `/A/B.x` would read `.x` as part of the name B.x
    }
    std::size_t start = 1;
    while (start <= q.path.size()) {
        std::size_t end = q.path.find('/', start);
        if (end == std::string::npos) {
            end = q.path.size();
        }
        if (!isPlainPathName(std::string_view(q.path).substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string seconds(double value) {
    return formatNumber(value) + "s";
}

constexpr std::array<std::string_view, 6> adKindNames{"interstitial",  "banner", "rewarded",
                                                      "native-hidden", "init",   "rewarded-load"};

} // namespace

std::string formatNumber(double value) {
    char buffer[400]; // fixed notation of the largest double fits
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, end);
}

std::string quoteText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

std::string_view describe(Comparison op) {
    switch (op) {
    case Comparison::Equal:
        return "==";
    case Comparison::NotEqual:
        return "!=";
    case Comparison::Less:
        return "<";
    case Comparison::LessEqual:
        return "<=";
    case Comparison::Greater:
        return ">";
    case Comparison::GreaterEqual:
        return ">=";
    case Comparison::Near:
        return "~=";
    case Comparison::Contains:
        return "contains";
    }
    return "==";
}

std::string_view describe(AdKind kind) {
    return adKindNames[static_cast<std::size_t>(kind)];
}

std::string describe(const Literal& literal) {
    return std::visit(Overloaded{
                          [](const Null&) { return std::string("null"); },
                          [](bool b) { return std::string(b ? "true" : "false"); },
                          [](double d) { return formatNumber(d); },
                          [](const std::string& s) { return quoteText(s); },
                          [](const Word& w) { return w.name; },
                          [](const Vector& v) {
                              std::string out = "(";
                              for (std::size_t i = 0; i < v.components.size(); ++i) {
                                  out += (i > 0 ? ", " : "") + formatNumber(v.components[i]);
                              }
                              return out + ")";
                          },
                      },
                      literal.value);
}

std::string describe(const Operand& operand) {
    return std::visit([](const auto& value) { return describe(value); }, operand.value);
}

std::string describe(const Query& query) {
    std::string out;
    switch (query.root) {
    case Query::Root::Name:
        out = query.name;
        break;
    case Query::Root::Pref:
        out = "pref " + word(query.name);
        break;
    case Query::Root::Path:
        out = pathReadsBare(query) ? query.path : quoteText(query.path);
        if (!query.component.empty()) {
            out += ':' + query.component;
        }
        break;
    }
    for (const Segment& segment : query.segments) {
        out += '.';
        switch (segment.kind) {
        case Segment::Kind::Member:
            out += segment.name;
            break;
        case Segment::Kind::Index:
            out += std::to_string(segment.index);
            break;
        case Segment::Kind::Call:
            out += segment.name + '(';
            for (std::size_t i = 0; i < segment.args.size(); ++i) {
                out += (i > 0 ? ", " : "") + describe(segment.args[i]);
            }
            out += ')';
            break;
        }
    }
    return out;
}

std::string describe(const Action& action) {
    const auto check = [](const Query& q, Comparison op, const Operand& value) {
        return describe(q) + ' ' + std::string(describe(op)) + ' ' + describe(value);
    };
    return std::visit(
        Overloaded{
            [](const Seed& c) { return "seed " + std::to_string(c.value); },
            [](const ClockSet& c) { return "clock " + c.iso; },
            [](const ClockShift& c) {
                return "clock " + std::string(c.seconds < 0 ? "" : "+") + seconds(c.seconds);
            },
            [](const PrefSet& c) {
                return std::visit(
                    Overloaded{
                        [&](std::int64_t n) {
                            return "pref int " + word(c.key) + ' ' + std::to_string(n);
                        },
                        [&](double x) {
                            return "pref float " + word(c.key) + ' ' + formatNumber(x);
                        },
                        [&](const std::string& s) {
                            return "pref string " + word(c.key) + ' ' + quoteText(s);
                        },
                    },
                    c.value);
            },
            [](const PrefDelete& c) { return "pref delete " + word(c.key); },
            [](const Platform& c) {
                return std::string(c.kind == PlatformKind::Android ? "platform android"
                                                                   : "platform desktop");
            },
            [](const Fps& c) { return "fps " + std::to_string(c.value); },
            [](const Boot&) { return std::string("boot"); },
            [](const Restart&) { return std::string("restart"); },
            [](const Load& c) { return "load " + std::to_string(c.index); },
            [](const LoadFile& c) { return "load-file " + word(c.path); },
            [](const Frames& c) { return "frames " + std::to_string(c.count); },
            [](const Wait& c) { return "wait " + seconds(c.seconds); },
            [&](const WaitUntil& c) {
                return "wait-until " + check(c.query, c.op, c.operand) + " within " +
                       seconds(c.limitSeconds);
            },
            [](const Press& c) { return "press " + word(c.nameOrPath); },
            [](const Call& c) { return "call " + describe(c.query); },
            [](const Set& c) { return "set " + describe(c.query) + ' ' + describe(c.value); },
            [](const TouchButton& c) {
                return "touch button " + quoteText(c.name) + (c.down ? " down" : " up");
            },
            [](const TouchAxis& c) {
                return "touch axis " + quoteText(c.name) + ' ' + formatNumber(c.value);
            },
            [](const PointerDown&) { return std::string("pointer down"); },
            [](const PointerUp&) { return std::string("pointer up"); },
            [](const PointerMove& c) {
                return "pointer move " + formatNumber(c.dx) + ' ' + formatNumber(c.dy);
            },
            [](const KeyBack&) { return std::string("key back"); },
            [](const Move& c) {
                std::string out = "move " + describe(c.target);
                if (c.near) {
                    return out + " near " + describe(*c.near);
                }
                for (const double v : c.position) {
                    out += ' ' + formatNumber(v);
                }
                return out;
            },
            [](const Trigger& c) {
                const char* phase = c.phase == TriggerPhase::Enter  ? "enter"
                                    : c.phase == TriggerPhase::Stay ? "stay"
                                                                    : "exit";
                return "trigger " + std::string(phase) + ' ' + describe(c.collider) + ' ' +
                       describe(c.trigger);
            },
            [](const Kill& c) { return "kill " + describe(c.target); },
            [](const Damage& c) {
                return "damage " + describe(c.target) + ' ' + formatNumber(c.amount);
            },
            [](const AdRewarded& c) {
                const char* state = c.state == RewardedState::Ready  ? "ready"
                                    : c.state == RewardedState::None ? "none"
                                                                     : "complete";
                return "ad rewarded " + std::string(state);
            },
            [&](const Expect& c) { return "expect " + check(c.query, c.op, c.operand); },
            [](const ExpectScene& c) { return "expect scene " + std::to_string(c.index); },
            [](const ExpectActive& c) {
                return std::string(c.active ? "expect active " : "expect inactive ") +
                       describe(c.target);
            },
            [](const ExpectText& c) {
                return "expect text " + describe(c.target) + ' ' + quoteText(c.text);
            },
            [](const ExpectEvent& c) {
                return std::string(c.negated ? "expect no event " : "expect event ") +
                       quoteText(c.name);
            },
            [](const ExpectEvents& c) {
                std::string out = "expect events";
                for (const std::string& name : c.names) {
                    out += ' ' + quoteText(name);
                }
                return out;
            },
            [](const ExpectAd& c) {
                std::string out = c.negated ? "expect no ad " : "expect ad ";
                out += describe(c.kind);
                if (c.placement) {
                    out += ' ' + std::to_string(*c.placement);
                }
                if (c.consent) {
                    out += *c.consent ? " true" : " false";
                }
                return out;
            },
            [](const ExpectAds& c) {
                std::string out = "expect ads " + std::string(describe(c.kind));
                for (const int placement : c.placements) {
                    out += ' ' + std::to_string(placement);
                }
                return out;
            },
            [](const ExpectSound& c) { return "expect sound " + word(c.name); },
            [](const ExpectLog& c) { return "expect log " + quoteText(c.text); },
            [](const ExpectUrl& c) { return "expect url " + quoteText(c.text); },
            [](const ExpectToast& c) { return "expect toast " + quoteText(c.text); },
            [](const ExpectExitDialog&) { return std::string("expect exit-dialog"); },
            [](const ExpectQuit&) { return std::string("expect quit"); },
            [](const Clear&) { return std::string("clear"); },
            [](const Print& c) { return "print " + describe(c.query); },
            [](const Screen&) { return std::string("screen"); },
            [](const Help& c) {
                return c.topic.empty() ? std::string("help") : "help " + word(c.topic);
            },
        },
        action);
}

} // namespace app::scenario
