// Messages by name: every component of the object with a matching operation receives it.
#include "engine/meta/TypeBuilder.h"
#include "tests/engine/support/EngineFixture.h"

namespace engine::test {
namespace {

class Takes : public Component {
  public:
    static void describe(meta::TypeBuilder<Takes>& t) { t.op("Ping", &Takes::ping); }
    void ping(int) { recorder().push("Takes", "Ping"); }
};

class MessageTest : public EngineFixture {
  protected:
    MessageTest() { registry.add<Takes>("Takes"); }
};

TEST_F(MessageTest, EveryComponentWithTheOperationReceivesTheMessageInOrder) {
    GameObject& o = spawn("Box");
    QuietProbe& first = attach<QuietProbe>(o);
    attach<Takes>(o); // takes an argument: not a receiver of a plain message
    attach<Probe>(o);
    first.setEnabled(false); // disabled components still receive messages
    rec().clear();
    EXPECT_TRUE(first.sendMessage("Ping"));
    EXPECT_EQ(rec().only({"Ping"}), (Entries{{"Box", "Ping"}, {"Box", "Ping"}}));
    EXPECT_EQ(rec().count("Ping", "Takes"), 0);
}

TEST_F(MessageTest, AMessageWithoutAReceiverIsLoggedUnlessNoneIsRequired) {
    GameObject& parent = spawn("Level");
    Probe& p = attach<Probe>(spawn("Door", &parent));
    EXPECT_FALSE(p.sendMessage("Act"));
    EXPECT_TRUE(logged("SendMessage Act has no receiver! (/Level/Door)"));

    log.clearMark();
    EXPECT_FALSE(p.sendMessage("Act", false));
    EXPECT_TRUE(log.sinceMark().empty());

    attach<Takes>(parent); // the parent's components are not the object's
    EXPECT_FALSE(p.sendMessage("Act", false));
}

} // namespace
} // namespace engine::test
