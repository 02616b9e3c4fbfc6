// One frame's update of 2,000 nodes that each loop an eased move, a scale and a fade.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {

void BM_TwoThousandAnimatedNodes(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    // Google Benchmark may enter this function several times while it settles on an iteration
    // count, so the director is reset at both ends.
    director->reset();
    director->runWithScene(engine::Scene::create());
    for (int i = 0; i < 2000; ++i) {
        auto* node = engine::Node::create();
        // Forty nodes to a row, 12 units apart: node 85 stands in column 5 of row 2, at (60, 24).
        node->setPosition(static_cast<float>(i % 40) * 12, static_cast<float>(i / 40) * 12);
        director->getRunningScene()->addChild(node);
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::EaseSineInOut::create(engine::MoveBy::create(0.5f, engine::Vec2(20, 0))),
             engine::ScaleTo::create(0.3f, 1.5f), engine::FadeTo::create(0.4f, 80)})));
    }
    // One step runs untimed, so whatever the first update sets up stays out of the measurement.
    director->advance(engine::Director::kFrameStep);
    for (auto _ : state) {
        director->advance(engine::Director::kFrameStep);
    }
    director->reset();
}
BENCHMARK(BM_TwoThousandAnimatedNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
