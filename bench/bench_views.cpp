// Particles and skeletons per frame: 20 emitters of 200 particles updated and drawn offscreen,
// and a 20-bone skeleton posed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonData.h"
#include "engine/scene/SkeletonPose.h"

namespace {

// 20 flower emitters held at 200 live particles each, on a scene of their own.
class Emitters {
  public:
    // Holding 200 particles that live 5 s takes about 40 new ones a second. At 1000 a second an
    // emitter fills up in about 0.2 s and then stays at its cap, so each measured frame has the
    // same load.
    Emitters() : _scene(engine::Scene::create()) {
        engine::ParticleConfig config = engine::ParticleConfig::flower();
        config.maxParticles = 200;
        config.emissionRate = 1000;
        config.life = 5;
        for (int i = 0; i < 20; ++i) {
            auto* system = engine::ParticleSystem::createWithConfig(config);
            // The emitters stand in one row, 24 apart, from x = 0 to x = 456.
            system->setPosition(24.0f * static_cast<float>(i), 400);
            _scene->addChild(system);
            // These are plain pointers: the emitters live as children of `_scene`, which must last
            // as long as this list.
            _systems.push_back(system);
        }
        // Warm-up frames, so that the emitters are full before the first measured one.
        for (int i = 0; i < 30; ++i) {
            update();
        }
    }
    void update() {
        for (auto* s : _systems) {
            s->update(engine::Director::kFrameStep);
        }
    }
    engine::Scene& scene() { return *_scene; }
    // Reads one emitter for all twenty, which holds as long as they share one configuration and
    // are updated together.
    int particles() const { return _systems[0]->getParticleCount() * 20; }

  private:
    engine::RefPtr<engine::Scene> _scene;
    std::vector<engine::ParticleSystem*> _systems;
};

void BM_Particles20x200Update(benchmark::State& state) {
    Emitters emitters;
    for (auto _ : state) {
        emitters.update();
    }
    state.counters["particles"] = emitters.particles();
}
BENCHMARK(BM_Particles20x200Update)->Unit(benchmark::kMicrosecond);

// The update is the same as in the benchmark above, so the difference between the two results is
// the cost of drawing.
void BM_Particles20x200UpdateAndDrawOffscreen(benchmark::State& state) {
    Emitters emitters;
    engine::OffscreenRenderer renderer;
    for (auto _ : state) {
        emitters.update();
        renderer.beginFrame();
        emitters.scene().visit(renderer, engine::AffineTransform::identity(), 0);
        renderer.endFrame();
    }
    state.counters["particles"] = emitters.particles();
}
BENCHMARK(BM_Particles20x200UpdateAndDrawOffscreen)->Unit(benchmark::kMicrosecond);

// Builds the skeleton as JSON: b0 is the root and each of b1 to b19 hangs on the bone before it,
// 10 along and turned by 5. Those 19 each get a rotate and a translate timeline with keys at 0 s
// and 1 s; b0 has none.
std::string chainOf20Bones() {
    std::string bones = "{\"name\":\"b0\"}";
    std::string timelines;
    for (int i = 1; i < 20; ++i) {
        std::string n = std::to_string(i);
        bones += ",{\"name\":\"b" + n + "\",\"parent\":\"b" + std::to_string(i - 1) +
                 "\",\"x\":10,\"rotation\":5}";
        // The first timeline takes no comma before it; the bones above always do, since b0 already
        // opens their list.
        timelines += std::string(i > 1 ? "," : "") + "\"b" + n +
                     "\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":1,\"angle\":30}],"
                     "\"translate\":[{\"time\":0,\"x\":0,\"y\":0},{\"time\":1,\"x\":2,\"y\":1}]}";
    }
    return "{\"bones\":[" + bones + "],\"animations\":{\"animation\":{\"bones\":{" + timelines +
           "}}}}";
}

void BM_Skeleton20Bones(benchmark::State& state) {
    std::string error;
    auto data = engine::SkeletonData::parse(chainOf20Bones(), &error);
    if (!data) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SkeletonPose pose(data);
    const auto& animation = *data->findAnimation("animation");
    float time = 0;
    for (auto _ : state) {
        // Starts over once the last key at 1 s is reached, so the poses keep changing between the
        // two keys.
        time = time >= 1 ? 0 : time + engine::Director::kFrameStep;
        // The order matters: back to the setup pose, then the animation on top of it, then the
        // world transforms worked out from the result.
        pose.setToSetup();
        pose.apply(animation, time);
        pose.updateWorld();
        // The last bone of the chain, whose place depends on all its parents.
        benchmark::DoNotOptimize(pose.boneWorldPosition(19));
    }
}
BENCHMARK(BM_Skeleton20Bones);

}  // namespace
