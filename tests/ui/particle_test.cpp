/*
 * Writes small particle files, loads them into particle systems and compares the particles' number
 * and paths with hand-worked physics. Most tests start from the keys of still(), a single
 * motionless particle, and change just the keys they are about, so a result can be traced to them.
 * Frames are advanced by hand. Broken files, the built-in flower effect and the number of
 * triangles drawn are covered at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/UiFiles.h"

namespace {

using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::Vec2;

// A particle file with these keys (numbers as <real>, names as <string>).
std::string plist(const std::map<std::string, std::string>& keys) {
    // Values are pasted in without escaping, so they must not contain characters that XML treats
    // as markup.
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
        "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist "
        "version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) {
        // This is the one key whose value is text; a new text key in a test would have to be added
        // here, or it would be written as a number.
        bool name = key == "textureFileName";
        text += "\t<key>" + key + "</key>\n\t" + (name ? "<string>" : "<real>") + value +
                (name ? "</string>\n" : "</real>\n");
    }
    return text + "</dict>\n</plist>\n";
}

// One particle at a time, nothing random: its path is the plain physics.
std::map<std::string, std::string> still() {
    // A rate of 100 per second yields the particle within the first frame, and the pool of one
    // then blocks further ones for its 10 seconds of life. The duration of -1 means emission has
    // no end.
    return {{"maxParticles", "1"},
            {"duration", "-1"},
            {"emitterType", "0"},
            {"angle", "0"},
            {"speed", "0"},
            {"particleLifespan", "10"},
            {"emissionRate", "100"},
            {"startParticleSize", "8"},
            {"finishParticleSize", "8"}};
}

class ParticleTest : public tessaro::testing::EngineTest {
  protected:
    // Each call overwrites the same fx.plist. The system is added to the scene, so advancing
    // frames updates it.
    ParticleSystem* load(const std::map<std::string, std::string>& keys) {
        auto* system = ParticleSystem::create(files.write("fx.plist", plist(keys)));
        scene()->addChild(system);
        return system;
    }

    tessaro::testing::UiFiles files;
};

TEST_F(ParticleTest, ReadsTheFileAndItsTextureBesideIt) {
    files.writePicture("spark.png", 8, 8);
    auto keys = still();
    keys["maxParticles"] = "40";
    keys["emissionRate"] = "20";
    // Just the bare name, so the picture has to be looked for in the folder of fx.plist.
    keys["textureFileName"] = "spark.png";
    keys["blendFuncSource"] = "770";
    keys["blendFuncDestination"] = "1";
    keys["gravityy"] = "-30";
    keys["startColorRed"] = "0.25";
    auto* system = load(keys);

    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_EQ(c.blend, engine::BlendMode::Additive);
    EXPECT_FLOAT_EQ(c.gravity.y, -30);
    EXPECT_FLOAT_EQ(c.startColor.r, 0.25f);
    EXPECT_FLOAT_EQ(c.startColor.g, 1);  // a colour key left out keeps its default
    ASSERT_NE(system->getTexture(), nullptr);

    advance(1.0f);
    // Twenty per second for one second; the margin of 1 allows for how emission falls on the
    // frames.
    EXPECT_NEAR(system->getParticleCount(), 20, 1);
    // Six seconds at this rate would make 120, and none has died yet with a life of 10 seconds, so
    // the pool size alone holds the count at 40.
    advance(5.0f);
    EXPECT_EQ(system->getParticleCount(), 40);  // never more than the file allows
}

TEST_F(ParticleTest, RateDefaultsToKeepingThePoolFull) {
    auto keys = still();
    keys.erase("emissionRate");
    keys["maxParticles"] = "30";
    keys["particleLifespan"] = "2";
    // A pool of 30 with a life of 2 seconds needs 30 / 2 = 15 new particles a second to stay full.
    EXPECT_FLOAT_EQ(load(keys)->getConfig().emissionRate, 15);
}

TEST_F(ParticleTest, GravityModeMovesByAccelerations) {
    auto keys = still();
    keys["speed"] = "100";
    keys["angle"] = "90";
    keys["gravityx"] = "40";
    auto* system = load(keys);
    // One frame brings the particle into being, so the movement is measured from where it then is.
    frames(1);
    ASSERT_EQ(system->getParticleCount(), 1);
    Vec2 start = system->getParticlePosition(0);
    advance(1.0f);
    Vec2 moved = system->getParticlePosition(0) - start;
    // Thrown up at 100 per second while pushed right at 40 per second squared.
    EXPECT_NEAR(moved.y, 100, 2);
    // Starting from rest sideways, half of 40 times one second squared is 20; the margin covers
    // stepping by frames.
    EXPECT_NEAR(moved.x, 20, 2);
}

TEST_F(ParticleTest, RadialAccelerationPushesAwayFromTheSource) {
    auto keys = still();
    keys["sourcePositionVariancex"] = "0";
    keys["speed"] = "10";
    keys["angle"] = "0";
    // Speed and push both point along x here: 10 from the speed plus half of 50 makes about 35
    // after one second, so the bound of 30 leaves room for the stepping, and y stays at 0.
    keys["radialAcceleration"] = "50";
    auto* system = load(keys);
    advance(1.0f);
    ASSERT_EQ(system->getParticleCount(), 1);
    // Faster than the 10 units its speed alone would carry it.
    EXPECT_GT(system->getParticlePosition(0).x, 30);
    EXPECT_NEAR(system->getParticlePosition(0).y, 0, 0.01);
}

TEST_F(ParticleTest, RadiusModeCirclesTowardsTheEndRadius) {
    auto keys = still();
    keys["emitterType"] = "1";
    keys["maxRadius"] = "100";
    keys["minRadius"] = "20";
    keys["rotatePerSecond"] = "90";
    keys["particleLifespan"] = "2";
    keys["angle"] = "0";
    auto* system = load(keys);
    frames(1);
    ASSERT_EQ(system->getParticleCount(), 1);
    // The particle starts on the outer radius, measured from the emitter's own origin.
    EXPECT_NEAR(system->getParticlePosition(0).distance(Vec2()), 100, 1);
    advance(1.0f);
    Vec2 p = system->getParticlePosition(0);
    // Halfway through its life: radius halfway from 100 to 20, a quarter turn on.
    EXPECT_NEAR(p.distance(Vec2()), 60, 1.5);
    // Radius alone would not show the turn: at 90 degrees per second the particle must now lie on
    // the y axis, on its positive side.
    EXPECT_NEAR(p.x, 0, 2);
    EXPECT_GT(p.y, 55);
}

TEST_F(ParticleTest, PositionTypeDecidesWhoParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expected;  // the particle in the emitter's space after emitter and parent moved
    };
    // The emitter moves 50 right inside its parent, then the parent moves 30 up.
    const Case cases[] = {{ParticleSystem::PositionType::Free, Vec2(-50, -30)},
                          {ParticleSystem::PositionType::Relative, Vec2(-50, 0)},
                          {ParticleSystem::PositionType::Grouped, Vec2(0, 0)}};
    for (const Case& c : cases) {
        auto* parent = engine::Node::create();
        scene()->addChild(parent);
        auto* system = ParticleSystem::create(files.write("fx.plist", plist(still())));
        // Set before the first frame, so the particle is already born under the type being tested.
        system->setPositionType(c.type);
        parent->addChild(system);
        frames(1);
        ASSERT_EQ(system->getParticleCount(), 1);
        // No frame passes between the moves and the reading, and the particle has no speed, so the
        // whole difference comes from the position type.
        system->setPosition(50, 0);
        parent->setPosition(0, 30);
        Vec2 p = system->getParticlePosition(0);
        EXPECT_NEAR(p.x, c.expected.x, 0.01) << static_cast<int>(c.type);
        EXPECT_NEAR(p.y, c.expected.y, 0.01) << static_cast<int>(c.type);
        parent->removeFromParent();
    }
}

TEST_F(ParticleTest, ADurationEndsEmissionAndAutoRemoveTakesTheEmptySystemAway) {
    auto keys = still();
    keys["maxParticles"] = "50";
    keys["duration"] = "0.5";
    keys["particleLifespan"] = "0.25";
    keys["emissionRate"] = "40";
    auto* system = load(keys);
    // Auto-removal drops the scene's hold on the system; without this reference the last checks
    // could read a destroyed object.
    engine::RefPtr<ParticleSystem> kept(system);
    system->setAutoRemoveOnFinish(true);
    advance(0.4f);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    // At 0.6 seconds emission has been over for 0.1, while particles born shortly before 0.5 live
    // on until about 0.75. The advance after this one goes well past that.
    advance(0.2f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), scene());  // its last particles still fly
    advance(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleTest, ABrokenFileGivesAnEmptySystemAndALogLine) {
    struct Case {
        const char* what;
        std::string text;
    };
    auto keys = still();
    auto zero = keys, mode = keys, huge = keys;
    zero["maxParticles"] = "0";
    mode["emitterType"] = "7";
    huge["maxParticles"] = "1e9";
    // The shortened file breaks off inside the dictionary, leaving its tags unclosed. The last
    // three are well-formed files, refused for a value: a pool of 0, emitter type 7 and a pool of
    // a billion.
    const Case cases[] = {{"empty", ""},
                          {"not xml", "particles!"},
                          {"cut short", plist(keys).substr(0, 200)},
                          {"an array", "<plist><array><real>1</real></array></plist>"},
                          {"no particles", plist(zero)},
                          {"unknown mode", plist(mode)},
                          {"a billion particles", plist(huge)}};
    for (const Case& c : cases) {
        // A fresh capture for each case, since they share the name bad.plist and an earlier case's
        // line would otherwise satisfy the check.
        engine::LogCapture capture;
        auto* system = ParticleSystem::create(files.write("bad.plist", c.text));
        scene()->addChild(system);
        advance(0.5f);
        EXPECT_FALSE(system->isActive()) << c.what;
        EXPECT_EQ(system->getParticleCount(), 0) << c.what;
        EXPECT_TRUE(capture.contains("bad.plist")) << c.what;
    }
    engine::LogCapture capture;
    // The path is inside the folder but nothing was written there, so this is the case of a file
    // that cannot be opened.
    auto* missing = ParticleSystem::create(files.path("nowhere.plist"));
    EXPECT_FALSE(missing->isActive());
    EXPECT_TRUE(capture.contains("nowhere.plist"));
}

TEST_F(ParticleTest, FlowerEmitsAndDrawsTwoTrianglesPerParticle) {
    files.writePicture("fire.png", 16, 16);
    auto* flower = ParticleSystem::createFlower(files.path("fire.png"));
    scene()->addChild(flower);
    advance(1.0f);
    EXPECT_EQ(flower->getConfig().blend, engine::BlendMode::Additive);
    ASSERT_NE(flower->getTexture(), nullptr);
    int count = flower->getParticleCount();
    EXPECT_GT(count, 30);

    engine::HeadlessRenderer renderer;
    renderer.beginFrame();
    // The flower is the only thing in the scene that draws, so the triangle count is its own: one
    // square, or two triangles, per live particle.
    scene()->visit(renderer, engine::AffineTransform::identity(), 0);
    EXPECT_EQ(renderer.getTriangleCount(), static_cast<std::size_t>(count) * 2);
}

}  // namespace
