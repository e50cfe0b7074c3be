/*
 * Checks how object paths and asset names given as JSON are turned into live objects and assets.
 * The fixture builds a small world, and ping() passes an argument through a reflected method call,
 * so a test can see both the returned error text and the object that arrived in holder->pinged.
 * The other tests vary what the resolver is given: a world, an origin or assets.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/content/content_library.h"
#include "platform/content/world_resolver.h"
#include "platform/world/world.h"

using namespace content_test;

namespace {

// A live scene made in code: Manager (with a Holder) and Manager/Arm, plus Buoy at the root.
class LiveScene : public ::testing::Test {
protected:
    LiveScene() {
        world.setTypes(&testTypes());
        manager = &world.createObject("Manager");
        holder = &manager->addComponent<Holder>();
        arm = &world.createObject("Arm", manager);
        buoy = &world.createObject("Buoy");
    }

    // Calls Ping by name through the type information. The result is nullopt on success and
    // otherwise the message describing the bad argument.
    std::optional<std::string> ping(const nlohmann::json& who, fw::ReferenceResolver* resolver) {
        return fw::TypeInfo::of<Holder>().call(*holder, "Ping", {who}, resolver);
    }

    fw::World world;
    fw::GameObject* manager;
    Holder* holder;
    fw::GameObject* arm;
    fw::GameObject* buoy;
};

}  // namespace

TEST_F(LiveScene, ObjectArgumentsResolveAgainstTheLiveWorld) {
    fw::WorldResolver resolver(world);
    EXPECT_EQ(ping("Manager/Arm", &resolver), std::nullopt);
    EXPECT_EQ(holder->pinged.get(), arm);
    // An object may be named by a plain string or by a JSON object with a "path" key.
    EXPECT_EQ(ping(nlohmann::json{{"path", "Buoy"}}, &resolver), std::nullopt);
    EXPECT_EQ(holder->pinged.get(), buoy);
}

TEST_F(LiveScene, RelativeArgumentsNeedAnOrigin) {
    fw::WorldResolver fromManager(world, manager);
    EXPECT_EQ(ping("./Arm", &fromManager), std::nullopt);
    EXPECT_EQ(holder->pinged.get(), arm);

    fw::WorldResolver nowhere(world);
    EXPECT_EQ(ping("./Arm", &nowhere),
              "Holder.Ping: expected argument 1 as an absolute object path here, found \"./Arm\"");
}

TEST_F(LiveScene, MissingObjectsAndAssetsAreReportedNotThrown) {
    fw::WorldResolver resolver(world);
    EXPECT_EQ(ping("Manager/Leg", &resolver),
              "Holder.Ping: expected argument 1 as an object at \"Manager/Leg\", found nothing there");
    // This resolver was given no assets. Asking it directly throws, whereas ping() hands its
    // errors back as text.
    EXPECT_THROW(resolver.asset("sound", "click"), fw::FieldError);
}

TEST_F(LiveScene, AssetsComeFromTheContentWhenGiven) {
    ContentDir dir;
    dir.writeGoodContent();
    const auto library = fw::ContentLibrary::load(dir.content(), testTypes());
    fw::WorldResolver resolver(world, nullptr, &library->assets());
    EXPECT_EQ(resolver.asset("sound", "click"), library->sound("click"));
    EXPECT_THROW(resolver.asset("sprite", "ghost"), fw::FieldError);
}
