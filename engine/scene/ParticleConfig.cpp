/*
 * Builds particle settings from a plist, or in code for the flower. fromPlistText() parses the XML
 * and hands it to fromPlist(), which refuses a value that is not a dictionary, a particle count
 * outside 1 to 10000 or an unknown emitter type. After those checks a missing or unusable number
 * no longer fails the load: number() puts a fallback in its place. The emission rate is settled
 * last because its default depends on the life and the particle count.
 */
#include "engine/scene/ParticleConfig.h"

#include <algorithm>

#include <cmath>

#include "engine/render/Plist.h"

namespace engine {
namespace {

// The GL blend factors particle files name: source alpha over one (or one over one) adds light.
constexpr int kGlOne = 1;

// A number the file gives, or `fallback` when the key is missing or holds no usable number.
float number(const PlistValue& dict, const std::string& key, float fallback) {
    const PlistValue& value = dict[key];
    // Numbers stored as plist strings are accepted as well.
    if (value.kind() != PlistValue::Kind::Number && value.kind() != PlistValue::Kind::String) {
        return fallback;
    }
    double v = value.asNumber();
    // The bound also protects callers that cast the result to int, since converting NaN or a float
    // beyond int's range is undefined.
    return std::isfinite(v) && std::fabs(v) < 1.0e7 ? static_cast<float>(v) : fallback;
}

// Each channel falls back on its own, so a file that gives only the red keeps the other three from
// the fallback.
Color4F readColor(const PlistValue& dict, const std::string& prefix, const Color4F& fallback) {
    return Color4F(
        number(dict, prefix + "Red", fallback.r), number(dict, prefix + "Green", fallback.g),
        number(dict, prefix + "Blue", fallback.b), number(dict, prefix + "Alpha", fallback.a));
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::fromPlistText(const std::string& xml,
                                                            std::string* error) {
    return fromPlist(parsePlist(xml), error);
}

std::optional<ParticleConfig> ParticleConfig::fromPlist(const PlistValue& d, std::string* error) {
    // The caller may pass a null error pointer when it does not want the reason.
    auto fail = [error](const char* why) -> std::optional<ParticleConfig> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    if (d.kind() != PlistValue::Kind::Dict) {
        return fail("not a plist dictionary");
    }
    ParticleConfig c;
    // The cast drops fractions, so 0.5 becomes 0 and is refused below.
    c.maxParticles = static_cast<int>(number(d, "maxParticles", 0));
    if (c.maxParticles <= 0) {
        return fail("maxParticles is missing or not above 0");
    }
    if (c.maxParticles > kMaxParticlesLimit) {
        return fail("maxParticles is above 10000");
    }
    c.duration = number(d, "duration", kForever);
    int emitterType = static_cast<int>(number(d, "emitterType", 0));
    if (emitterType != 0 && emitterType != 1) {
        return fail("emitterType is neither 0 (gravity) nor 1 (radius)");
    }
    c.mode = emitterType == 1 ? Mode::Radius : Mode::Gravity;

    c.angle = number(d, "angle", c.angle);
    c.angleVariance = number(d, "angleVariance", 0);
    // A negative lifespan becomes 0, which the default emission rate below treats as a case of its
    // own.
    c.life = std::max(0.0f, number(d, "particleLifespan", c.life));
    c.lifeVariance = number(d, "particleLifespanVariance", 0);
    c.startSize = number(d, "startParticleSize", c.startSize);
    c.startSizeVariance = number(d, "startParticleSizeVariance", 0);
    // Without this key the particles keep their start size; emit() compares against this exact
    // value.
    c.finishSize = number(d, "finishParticleSize", kSameAsStart);
    c.finishSizeVariance = number(d, "finishParticleSizeVariance", 0);
    c.startSpin = number(d, "rotationStart", 0);
    c.startSpinVariance = number(d, "rotationStartVariance", 0);
    c.endSpin = number(d, "rotationEnd", 0);
    c.endSpinVariance = number(d, "rotationEndVariance", 0);
    c.startColor = readColor(d, "startColor", c.startColor);
    c.startColorVariance = readColor(d, "startColorVariance", c.startColorVariance);
    c.finishColor = readColor(d, "finishColor", c.finishColor);
    c.finishColorVariance = readColor(d, "finishColorVariance", c.finishColorVariance);
    c.sourcePosition = Vec2(number(d, "sourcePositionx", 0), number(d, "sourcePositiony", 0));
    c.sourcePositionVariance =
        Vec2(number(d, "sourcePositionVariancex", 0), number(d, "sourcePositionVariancey", 0));

    c.gravity = Vec2(number(d, "gravityx", 0), number(d, "gravityy", 0));
    c.speed = number(d, "speed", 0);
    c.speedVariance = number(d, "speedVariance", 0);
    c.radialAccel = number(d, "radialAcceleration", 0);
    c.radialAccelVariance = number(d, "radialAccelVariance", 0);
    c.tangentialAccel = number(d, "tangentialAcceleration", 0);
    c.tangentialAccelVariance = number(d, "tangentialAccelVariance", 0);

    // The file's maxRadius is where a particle starts and minRadius where it ends; nothing here
    // requires the first to be the larger.
    c.startRadius = number(d, "maxRadius", 0);
    c.startRadiusVariance = number(d, "maxRadiusVariance", 0);
    c.endRadius = number(d, "minRadius", 0);
    c.endRadiusVariance = number(d, "minRadiusVariance", 0);
    c.rotatePerSecond = number(d, "rotatePerSecond", 0);
    c.rotatePerSecondVariance = number(d, "rotatePerSecondVariance", 0);

    // Only a destination factor of 1 selects additive blending. Any other value, or a missing key,
    // gives normal blending.
    int destination = static_cast<int>(number(d, "blendFuncDestination", 771));
    c.blend = destination == kGlOne ? BlendMode::Additive : BlendMode::Normal;
    c.textureFileName = d["textureFileName"].asString();

    // Without a rate the emitter keeps its pool full: one particle replaces each that dies.
    float defaultRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life
                                   : static_cast<float>(c.maxParticles);
    // With no rate in the file, 100 particles living 2 seconds give 50 per second; a life of 0
    // uses the count itself to avoid dividing by zero. A negative rate becomes 0, at which
    // update() emits nothing.
    c.emissionRate = std::max(0.0f, number(d, "emissionRate", defaultRate));
    return c;
}

ParticleConfig ParticleConfig::flower() {
    ParticleConfig c;
    c.maxParticles = 160;
    c.duration = kForever;
    c.mode = Mode::Gravity;
    c.angle = 90;
    // Spreads the angles over -270 to 450 degrees, two whole turns, so no direction is favoured.
    c.angleVariance = 360;
    c.speed = 70;
    c.speedVariance = 12;
    // Pulled back towards the centre while spun sideways: the paths curl into petals.
    c.radialAccel = -55;
    c.tangentialAccel = 18;
    c.life = 2.5f;
    c.lifeVariance = 0.6f;
    c.startSize = 26;
    c.startSizeVariance = 8;
    c.finishSize = kSameAsStart;
    c.startColor = Color4F(0.55f, 0.55f, 0.55f, 1);
    // Each colour channel is drawn separately between 0.15 and 0.95, which varies the hues. Alpha
    // ranges from 0.6 up to 1, where drawColor() cuts it off.
    c.startColorVariance = Color4F(0.4f, 0.4f, 0.4f, 0.4f);
    // Under additive blending black adds no light, so petals fade out although their alpha ends
    // near 1.
    c.finishColor = Color4F(0, 0, 0, 1);
    // 160 particles over 2.5 seconds make 64 per second.
    c.emissionRate = static_cast<float>(c.maxParticles) / c.life;
    c.blend = BlendMode::Additive;
    return c;
}

}  // namespace engine
