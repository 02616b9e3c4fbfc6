// ParticleConfig: everything that describes an emitter, as read from a particle file (an XML
// plist dictionary; docs/particles.md lists its keys) or made in code. Each value with a
// variance is drawn per particle as value + variance × a random number in [-1, 1].
//
//     std::string error;
//     auto config = engine::ParticleConfig::fromPlistText(text, &error);
//     if (config) { auto* trail = engine::ParticleSystem::createWithConfig(*config); }
#pragma once

#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/Renderer.h"

namespace engine {

class PlistValue;

struct ParticleConfig {
    enum class Mode { Gravity, Radius };

    // A duration of -1 emits for ever.
    static constexpr float kForever = -1;
    // A finish size of -1 keeps every particle at its start size.
    static constexpr float kSameAsStart = -1;
    // More than this many live particles is a broken file, not an effect.
    static constexpr int kMaxParticlesLimit = 10000;

    static std::optional<ParticleConfig> fromPlist(const PlistValue& plist, std::string* error);
    static std::optional<ParticleConfig> fromPlistText(const std::string& xml, std::string* error);
    // The built-in "flower": petals that swirl out from the centre and fade, drawn additively.
    static ParticleConfig flower();

    int maxParticles = 100;
    float duration = kForever;
    float emissionRate = 10;  // particles per second
    Mode mode = Mode::Gravity;

    float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x
    float life = 1, lifeVariance = 0;     // seconds
    float startSize = 16, startSizeVariance = 0;
    float finishSize = kSameAsStart, finishSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0;  // degrees, clockwise as nodes turn
    float endSpin = 0, endSpinVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
    Vec2 sourcePosition, sourcePositionVariance;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;

    // Radius mode: each particle circles the source while its radius goes from start to end.
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees

    BlendMode blend = BlendMode::Normal;
    std::string textureFileName;
};

}  // namespace engine
