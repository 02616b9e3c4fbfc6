// ParticleSystem: an emitter node that spawns, moves and fades small textured quads, described
// by a ParticleConfig (from a particle file or made in code). Gravity mode throws particles out
// at a speed and bends them with gravity and radial and tangential pull; radius mode circles
// them round the source while their radius shrinks or grows.
//
// Position types: Free leaves emitted particles where they were in the world when the emitter
// moves on (a trail); Relative leaves them in the parent's space (they follow the parent, not
// the emitter); Grouped moves them with the emitter. A file that cannot be read gives an empty,
// inactive system and a log line.
//
//     auto* trail = engine::ParticleSystem::create("bullet.plist");
//     trail->setPositionType(engine::ParticleSystem::PositionType::Free);
//     flame->addChild(trail);
//     auto* petals = engine::ParticleSystem::createFlower("ingame/fire_red.png");
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/Texture2D.h"

namespace engine {

class ParticleSystem : public Node {
  public:
    enum class PositionType { Free, Relative, Grouped };

    // Reads a particle file through FileUtils; its texture name is looked up as an asset name,
    // then beside the file.
    static ParticleSystem* create(const std::string& plistFile);
    // What a particle file describes, read once for the many systems an effect makes of it;
    // nothing, and a log line, when it cannot be read.
    static std::optional<ParticleConfig> readFile(const std::string& plistFile);
    // `besideFile`: the particle file the config was read from, where its texture is also
    // looked for.
    static ParticleSystem* createWithConfig(const ParticleConfig& config,
                                            const std::string& besideFile = "");
    static ParticleSystem* createFlower(const std::string& textureFile);

    bool init() override;
    bool initWithConfig(const ParticleConfig& config);

    const ParticleConfig& getConfig() const { return _config; }
    void setTexture(Texture2D* texture) { _texture = texture; }
    Texture2D* getTexture() const { return _texture.get(); }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setDuration(float seconds) { _config.duration = seconds; }
    void setEmissionRate(float perSecond) { _config.emissionRate = perSecond; }
    void setBlendMode(BlendMode mode) { _config.blend = mode; }
    // Removes the node from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { _autoRemove = remove; }

    // Starts emitting again from the beginning, dropping live particles.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isActive() const { return _active; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    int getTotalParticles() const { return _config.maxParticles; }

    // A live particle's centre in this node's space.
    Vec2 getParticlePosition(int index) const;

    void onEnter() override;
    void update(float dt) override;
    // Quiet for good once it has stopped and its last particle is gone.
    double quietUpdateSeconds() const override;
    // Its particles are looks only.
    double rulesQuietUpdateSeconds() const override;
    void draw(Renderer& renderer, const AffineTransform& worldTransform) override;

  private:
    struct Particle {
        Vec2 position;  // from the emitter's origin at the time it was emitted
        Vec2 origin;    // that origin, in the space the position type keeps particles in
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 direction;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode (radians).
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void emit(const Vec2& origin);
    void advance(Particle& p, float dt) const;
    // Where new particles start from, in the space the position type keeps them in.
    Vec2 currentOrigin() const;
    // Maps that space into this node's; `nodeToWorld` is this node's current world transform.
    AffineTransform keptSpaceToNode(const AffineTransform& nodeToWorld) const;

    ParticleConfig _config;
    RefPtr<Texture2D> _texture;
    std::vector<Particle> _particles;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    PositionType _positionType = PositionType::Free;
    float _elapsed = 0;
    float _emitCounter = 0;
    bool _active = false;
    bool _autoRemove = false;
};

}  // namespace engine
