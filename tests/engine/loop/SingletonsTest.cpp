/*
 * Checks a container that makes one object of a type on first get and returns that same object
 * afterwards. find only looks, and gives null for a type not made yet. When the container goes out
 * of scope it destroys its objects, newest first. The destructors write to a trace declared
 * outside that scope, so the lines can still be compared afterwards.
 */
#include "engine/loop/Singletons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Trace {
    std::vector<std::string> lines;
};

// Reports its end to a trace.
struct First {
    // Null until a test sets it, so an object made without a trace ends silently.
    Trace* trace = nullptr;
    ~First() {
        if (trace)
            trace->lines.push_back("first");
    }
};

TEST(Singletons, EachTypeIsMadeOnFirstUseAndEndsWithItsRun) {
    Trace trace;
    {
        Singletons s;
        EXPECT_EQ(s.find<First>(), nullptr);
        First& a = s.get<First>();
        a.trace = &trace;
        EXPECT_EQ(&s.get<First>(), &a);
        EXPECT_EQ(s.find<First>(), &a);
        EXPECT_EQ(s.find<Trace>(), nullptr);
    }
    EXPECT_EQ(trace.lines, std::vector<std::string>{"first"});

    Singletons fresh;
    EXPECT_EQ(fresh.find<First>(), nullptr) << "a new run starts without the old one's";
}

struct Later {
    Trace* trace = nullptr;
    ~Later() {
        if (trace)
            trace->lines.push_back("later");
    }
};

TEST(Singletons, TheNewestEndsFirst) {
    Trace trace;
    {
        // First is made before Later, so the trace must read "later", then "first".
        Singletons s;
        s.get<First>().trace = &trace;
        s.get<Later>().trace = &trace;
    }
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"later", "first"}));
}

} // namespace
} // namespace engine
