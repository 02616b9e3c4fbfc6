/*
 * Spawns particles from a ParticleConfig, ages them every update and draws each live one as a
 * textured quad. A configuration must be set before anything is emitted; setting it clears the
 * pool and restarts the clock. On each update new particles are added first, then the duration is
 * checked, then live particles are aged and moved, including those just added. A particle keeps
 * two parts, the emitter's origin at its birth and an offset from it, and drawing joins them again
 * through the current transform. That split lets one movement code serve all three position types.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

constexpr float kRadians = 3.14159265358979f / 180.0f;

// A random factor for a variance: a life of 2 with a variance of 0.5 gives 1.5 to 2.5.
float spread() {
    return lookRandomFloat(-1.0f, 1.0f);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Every channel makes its own random draw, so hue can shift as well as brightness. Results are
// clamped: 0.9 with variance 0.3 and a draw of 0.5 would be 1.05 and becomes 1.
Color4F drawColor(const Color4F& base, const Color4F& variance) {
    return Color4F(clamp01(base.r + variance.r * spread()), clamp01(base.g + variance.g * spread()),
                   clamp01(base.b + variance.b * spread()),
                   clamp01(base.a + variance.a * spread()));
}

// Clamping comes before the cast because a stepped colour can run slightly past its end value, and
// a value outside 0 to 255 would wrap in a byte. 0.5 gives 127.5, which rounds to 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/". A
// path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

Texture2D* loadTexture(const std::string& name, const std::string& besideFile) {
    if (name.empty()) {
        return nullptr;
    }
    auto* files = FileUtils::getInstance();
    std::string found = files->isFileExist(name) ? name : folderOf(besideFile) + name;
    // A picture the game already holds as a frame of its own (preloaded by name) is shared,
    // not decoded a second time in the frame that first shows the particles.
    if (const SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(found)) {
        Texture2D* whole = frame->getTexture();
        // Only an unrotated frame covering its whole texture will do, because draw() maps each
        // quad to the full 0 to 1 texture range. A frame cut from a larger sheet would show the
        // entire sheet on every particle.
        if (whole && !frame->isRotated() && frame->getRect().origin.x == 0 &&
            frame->getRect().origin.y == 0 &&
            frame->getRect().size.width == static_cast<float>(whole->getPixelsWide()) &&
            frame->getRect().size.height == static_cast<float>(whole->getPixelsHigh())) {
            return whole;
        }
    }
    return TextureCache::getInstance()->addImage(found);
}

}  // namespace

std::optional<ParticleConfig> ParticleSystem::readFile(const std::string& plistFile) {
    std::string text = FileUtils::getInstance()->getStringFromFile(plistFile);
    // An empty file counts as unreadable, since both arrive here as empty text.
    if (text.empty()) {
        log("Error 'ParticleSystem': cannot read %s", plistFile.c_str());
        return std::nullopt;
    }
    std::string error;
    auto config = ParticleConfig::fromPlistText(text, &error);
    if (!config) {
        log("Error 'ParticleSystem': %s: %s", plistFile.c_str(), error.c_str());
    }
    return config;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    // Held until the function returns, so its span takes in reading, parsing and the texture load.
    FrameNotes::Timer loading(Director::getInstance()->frameNotes(), "particles", plistFile);
    auto* system = makeAutoreleased<ParticleSystem>();
    const auto config = readFile(plistFile);
    if (!config) {
        // Callers get a usable node even on failure; with no configuration applied it stays
        // inactive and draws nothing.
        return system;
    }
    system->initWithConfig(*config);
    system->setTexture(loadTexture(config->textureFileName, plistFile));
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                 const std::string& besideFile) {
    auto* system = makeAutoreleased<ParticleSystem>();
    system->initWithConfig(config);
    if (!config.textureFileName.empty()) {
        system->setTexture(loadTexture(config.textureFileName, besideFile));
    }
    return system;
}

ParticleSystem* ParticleSystem::createFlower(const std::string& textureFile) {
    ParticleConfig config = ParticleConfig::flower();
    config.textureFileName = textureFile;
    return createWithConfig(config);
}

bool ParticleSystem::init() {
    // An empty system until a configuration arrives: nothing to emit, nothing drawn.
    _config.maxParticles = 0;
    _active = false;
    return Node::init();
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    _config = config;
    // The clamp must come before the reserve: a negative count cast to size_t would ask for an
    // enormous allocation. update() stops emitting at this same count, so the pool does not
    // outgrow its reservation.
    _config.maxParticles = std::clamp(config.maxParticles, 0, ParticleConfig::kMaxParticlesLimit);
    _particles.clear();
    _particles.reserve(static_cast<std::size_t>(_config.maxParticles));
    resetSystem();
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    _particles.clear();
    _elapsed = 0;
    _emitCounter = 0;
    // A system with no room for particles stays inactive, so it does not count as busy in
    // quietUpdateSeconds().
    _active = _config.maxParticles > 0;
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0;
}

// Applying the transform to a zero vector gives the node's own origin in world or parent space.
// Grouped stores zero, as its particles stay in node space.
Vec2 ParticleSystem::currentOrigin() const {
    switch (_positionType) {
        case PositionType::Free:
            return getNodeToWorldTransform().apply(Vec2());
        case PositionType::Relative:
            return getNodeToParentTransform().apply(Vec2());
        case PositionType::Grouped:
            break;
    }
    return Vec2();
}

// The counterpart of currentOrigin(): the position type must be the same here as when the origin
// was stored. With Free, an unrotated, unscaled emitter that emits at world (100, 50) and moves to
// (130, 50) maps that origin to (-30, 0), so the particle stays at 100 on screen.
AffineTransform ParticleSystem::keptSpaceToNode(const AffineTransform& nodeToWorld) const {
    switch (_positionType) {
        case PositionType::Free:
            return nodeToWorld.inverted();
        case PositionType::Relative:
            return getParentToNodeTransform();
        case PositionType::Grouped:
            break;
    }
    return AffineTransform::identity();
}

void ParticleSystem::emit(const Vec2& origin) {
    const ParticleConfig& c = _config;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * spread());
    // Leaves before the division by the lifetime below. update() still deducts the interval for
    // this attempt, so its loop ends even if no particle is ever added.
    if (p.timeToLive <= 0) {
        return;
    }
    p.origin = origin;
    p.position = c.sourcePosition +
                 Vec2(c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread());
    Color4F start = drawColor(c.startColor, c.startColorVariance);
    Color4F end = drawColor(c.finishColor, c.finishColorVariance);
    // Turns a total change into a rate per second: alpha going from 1 to 0 over a 2 second life
    // gets a delta of -0.5.
    float inv = 1.0f / p.timeToLive;
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) * inv, (end.g - start.g) * inv,
                           (end.b - start.b) * inv, (end.a - start.a) * inv);
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // With the sentinel the size delta stays 0 and the particle keeps its own randomised start
    // size.
    if (c.finishSize != ParticleConfig::kSameAsStart) {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * spread());
        p.deltaSize = (endSize - p.size) * inv;
    }
    p.spin = c.startSpin + c.startSpinVariance * spread();
    p.deltaSpin = (c.endSpin + c.endSpinVariance * spread() - p.spin) * inv;

    float angle = (c.angle + c.angleVariance * spread()) * kRadians;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVariance * spread();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * spread();
    } else {
        p.radius = c.startRadius + c.startRadiusVariance * spread();
        float endRadius = c.endRadius + c.endRadiusVariance * spread();
        p.deltaRadius = (endRadius - p.radius) * inv;
        p.angle = angle;
        // Despite its name the field holds radians per second, matching the angle that advance()
        // adds it to.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * spread()) * kRadians;
        p.position = p.position + Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (_config.mode == ParticleConfig::Mode::Gravity) {
        // Radial pull points away from the source; tangential pull a quarter turn from it.
        Vec2 offset = p.position - _config.sourcePosition;
        float length = offset.length();
        // A particle exactly on the source has no direction away from it; the zero vector avoids a
        // division by zero and leaves gravity alone to move it. An offset of (3, 4) has length 5
        // and gives radial (0.6, 0.8) and tangential (-0.8, 0.6).
        Vec2 radial = length > 0 ? offset / length : Vec2();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
        // Velocity is stepped before position, so this step's acceleration already affects this
        // step's movement.
        p.direction += accel * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        // Stops at the centre; a negative radius would bring the particle out on the opposite
        // side.
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        p.position = _config.sourcePosition + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                      p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.spin += p.deltaSpin * dt;
}

// Zero while there is anything to emit or age, infinity once neither is left.
double ParticleSystem::quietUpdateSeconds() const {
    return _active || !_particles.empty() ? 0.0 : std::numeric_limits<double>::infinity();
}

double ParticleSystem::rulesQuietUpdateSeconds() const {
    return std::numeric_limits<double>::infinity();
}

void ParticleSystem::update(float dt) {
    // The rate check also guards the division below. With a rate of zero the system emits nothing
    // but its duration still runs.
    if (_active && _config.emissionRate > 0) {
        float interval = 1.0f / _config.emissionRate;
        _emitCounter += dt;
        Vec2 origin = currentOrigin();
        auto total = static_cast<std::size_t>(_config.maxParticles);
        // At a rate of 10 the interval is 0.1, so a step of 0.25 emits two particles and carries
        // about 0.05 over. Particles emitted in one step share the same origin.
        while (_particles.size() < total && _emitCounter >= interval) {
            emit(origin);
            _emitCounter -= interval;
        }
        // A full pool does not save up emissions for later.
        _emitCounter = std::min(_emitCounter, interval);
    }
    if (_active) {
        _elapsed += dt;
        // Checked after emission, so the step that reaches the duration still emits its share.
        if (_config.duration != ParticleConfig::kForever && _elapsed >= _config.duration) {
            stopSystem();
        }
    }
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Fills the gap with the last particle instead of shifting the rest, so pool order is
            // not kept. The index stays put because the particle moved here has not been aged in
            // this step yet.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        advance(p, dt);
        ++i;
    }
    if (!_particles.empty() || _active) {
        markDirty();
    }
    // Kept as the final step, so no member is touched after the node has left its parent.
    if (_autoRemove && !_active && _particles.empty() && getParent()) {
        removeFromParent();
    }
}

Vec2 ParticleSystem::getParticlePosition(int index) const {
    // An index out of range throws std::out_of_range; a negative one becomes a huge size_t and
    // throws too.
    const Particle& p = _particles.at(static_cast<std::size_t>(index));
    return keptSpaceToNode(getNodeToWorldTransform()).apply(p.origin) + p.position;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& worldTransform) {
    if (_particles.empty()) {
        return;
    }
    AffineTransform toNode = keptSpaceToNode(worldTransform);
    // Node opacity scales only alpha, while the node's tint scales only red, green and blue.
    float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    const Color3B& tint = getDisplayedColor();
    // Clearing keeps the capacity, so later frames reuse the same buffers.
    _vertices.clear();
    _indices.clear();
    _vertices.reserve(_particles.size() * 4);
    _indices.reserve(_particles.size() * 6);
    // Corners and texture corners: bottom left, bottom right, top left, top right.
    static constexpr float kCornerX[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
    static constexpr float kCornerY[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    static constexpr float kU[4] = {0, 1, 0, 1};
    // Runs opposite to y: the bottom corners take 1 and the top corners 0, which keeps the picture
    // upright.
    static constexpr float kV[4] = {1, 1, 0, 0};
    for (const Particle& p : _particles) {
        // Only the origin goes through the kept-space transform. The offset is already in node
        // space, so it turns and scales with the node for every position type.
        Vec2 centre = toNode.apply(p.origin) + p.position;
        float cr = std::cos(p.spin * kRadians), sr = std::sin(p.spin * kRadians);
        Color4B color(toByte(p.color.r * static_cast<float>(tint.r) / 255.0f),
                      toByte(p.color.g * static_cast<float>(tint.g) / 255.0f),
                      toByte(p.color.b * static_cast<float>(tint.b) / 255.0f),
                      toByte(p.color.a * opacity));
        // Indices count from this quad's first corner: the second particle starts at 4 and adds 4,
        // 5, 6 and 6, 5, 7, two triangles sharing the edge from 5 to 6.
        int first = static_cast<int>(_vertices.size());
        for (int k = 0; k < 4; ++k) {
            float x = kCornerX[k] * p.size, y = kCornerY[k] * p.size;
            // A clockwise spin, as nodes turn.
            Vec2 local(centre.x + x * cr + y * sr, centre.y - x * sr + y * cr);
            Vec2 world = worldTransform.apply(local);
            _vertices.push_back(Vertex{world.x, world.y, kU[k], kV[k], color});
        }
        for (int k : {0, 1, 2, 2, 1, 3}) {
            _indices.push_back(first + k);
        }
    }
    renderer.drawTriangles(_texture.get(), _vertices.data(), _vertices.size(), _indices.data(),
                           _indices.size(), _config.blend);
}

}  // namespace engine
