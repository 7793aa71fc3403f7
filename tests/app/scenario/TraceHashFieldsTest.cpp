// The trace hash follows what the registry stores in components, not only the objects and
// their transforms: a run that parts from another only in a field is caught in that frame.
#include "app/scenario/TraceHash.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/app/scenario/SessionFixture.h"

namespace app::scenario::test {
namespace {

class TraceHashFieldsTest : public SessionFixture {};

TEST_F(TraceHashFieldsTest, AChangeToARegisteredFieldAloneChangesTheHashAndUndoingItRestoresIt) {
    engine::GameObject& o = engine().world().createObject("Wall");
    auto* box = o.addComponent<engine::BoxCollider>();
    const std::uint64_t before = stateHash(engine(), nullptr);
    EXPECT_EQ(stateHash(engine(), nullptr), before) << "reading the fields changes nothing";

    box->center = {0.f, 1.f, 0.f};
    EXPECT_NE(stateHash(engine(), nullptr), before) << "a vector field";
    box->center = {0.f, 0.f, 0.f};
    EXPECT_EQ(stateHash(engine(), nullptr), before);

    box->isTrigger = true;
    EXPECT_NE(stateHash(engine(), nullptr), before) << "a flag";
    box->isTrigger = false;
    box->size = {2.f, 1.f, 1.f};
    EXPECT_NE(stateHash(engine(), nullptr), before) << "a subclass's own field";
}

} // namespace
} // namespace app::scenario::test
