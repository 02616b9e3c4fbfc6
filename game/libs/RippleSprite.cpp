/*
 * Draws the sprite as a grid whose texture coordinates shift around the live rings. Touches and
 * direct calls add rings, update ages them and drops the expired ones, and draw asks
 * displacementAt for the shift at each grid corner. While no ring is alive, drawing is left to the
 * base class. init schedules the updates and registers the touch listener, so it has to run before
 * rings can age or answer touches.
 */
#include "game/libs/RippleSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/WSupport.h"

RippleSprite* RippleSprite::create(const std::string& imageName) {
    auto* sprite = engine::makeAutoreleased<RippleSprite>();
    if (WSupport::checkTextureCache(imageName, true)) {
        sprite->engine::Sprite::setSpriteFrame(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(imageName));
    }
    return sprite;
}

bool RippleSprite::init() {
    engine::Sprite::init();
    _ripples.clear();
    scheduleUpdate();
    _registerTouch();
    return true;
}

void RippleSprite::_registerTouch() {
    // If init runs again, a listener that is still registered is kept; a second one would add two
    // rings per touch.
    if (_listener && _listener->isRegistered()) {
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Both handlers take a copy of this lambda, since the local one is gone by the time touches
    // arrive. It also hands back the touch in node space, ready for addRipple.
    auto inside = [this](engine::Touch* touch, engine::Vec2& local) {
        local = convertToNodeSpace(touch->getLocation());
        const engine::Size& size = getContentSize();
        return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    };
    // Touches pass on: the ripple is a decoration, never in the way of play.
    listener->onTouchBegan = [this, inside](engine::Touch* touch, engine::Event*) {
        engine::Vec2 local;
        if (!inside(touch, local)) {
            return false;
        }
        addRipple(local);
        return true;
    };
    listener->onTouchMoved = [this, inside](engine::Touch* touch, engine::Event*) {
        engine::Vec2 local;
        // Every move inside the picture adds another ring, so a drag leaves a trail of them.
        if (inside(touch, local)) {
            addRipple(local);
        }
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    _listener = listener;
}

void RippleSprite::addRipple(const engine::Vec2& localPoint) {
    _ripples.push_back({localPoint, 0});
    markDirty();
}

// Adds up the shifts of all rings, each along the line from its centre. A ring aged 0.5 s has a
// radius of 80 and acts on distances between 52 and 108. At distance 94 the phase is 0.5 and the
// strength is 7 * 2/3 * 1 * 0.707, about 3.3 points outwards; at distance 66 it is the same amount
// inwards.
engine::Vec2 RippleSprite::displacementAt(const engine::Vec2& localPoint) const {
    engine::Vec2 total;
    for (const Ripple& ripple : _ripples) {
        engine::Vec2 away = localPoint - ripple.centre;
        float distance = std::sqrt(away.x * away.x + away.y * away.y);
        float fromRing = distance - kRingSpeed * ripple.age;
        // The centre itself has no direction to be pushed in, and its distance of 0 would be a
        // divisor below.
        if (distance <= 0 || std::fabs(fromRing) >= kRingWidth) {
            continue;
        }
        // One wave across the ring, softened at its edges, fading with age.
        float phase = fromRing / kRingWidth;
        float strength = kAmplitude * (1 - ripple.age / kLifetime) *
                         std::sin(phase * std::numbers::pi_v<float>) *
                         std::cos(phase * std::numbers::pi_v<float> / 2);
        total += away * (strength / distance);
    }
    return total;
}

void RippleSprite::update(float dt) {
    if (_ripples.empty()) {
        return;
    }
    for (Ripple& ripple : _ripples) {
        ripple.age += dt;
    }
    // Expired rings must go before the next draw: past the lifetime the fading factor turns
    // negative and would reverse the push.
    std::erase_if(_ripples, [](const Ripple& r) { return r.age >= kLifetime; });
    markDirty();
}

void RippleSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& worldTransform) {
    if (_ripples.empty() || !getTexture()) {
        engine::Sprite::draw(renderer, worldTransform);
        return;
    }
    // The plain quad's corners: bottom left, bottom right, top left, top right.
    const auto quad = localQuad();
    const float x0 = quad[0].x, y0 = quad[0].y;
    const float width = quad[1].x - x0, height = quad[2].y - y0;
    // Both sizes are divisors in the grid loop.
    if (width <= 0 || height <= 0) {
        return;
    }
    // Blends the texture coordinates of the four corners, with s running left to right and t
    // bottom to top. Working from the corners keeps the mapping right for a frame that lies
    // rotated in its texture.
    auto textureAt = [&quad](float s, float t, float& u, float& v) {
        u = (1 - t) * ((1 - s) * quad[0].u + s * quad[1].u) +
            t * ((1 - s) * quad[2].u + s * quad[3].u);
        v = (1 - t) * ((1 - s) * quad[0].v + s * quad[1].v) +
            t * ((1 - s) * quad[2].v + s * quad[3].v);
    };
    constexpr int n = kGridSize;
    _vertices.resize((n + 1) * (n + 1));
    for (int row = 0; row <= n; ++row) {
        for (int column = 0; column <= n; ++column) {
            float s = static_cast<float>(column) / n;
            float t = static_cast<float>(row) / n;
            engine::Vec2 local(x0 + s * width, y0 + t * height);
            // The picture moves under a fixed grid: the edges stay put, the water ripples.
            engine::Vec2 push = displacementAt(local);
            // The push is subtracted because a vertex must show the point that has moved to it. A
            // push of 7 on a picture 280 wide lowers s by 0.025. The clamp stops the lookup at the
            // frame's edge, so neighbours in a shared texture do not show.
            float ds = std::clamp(s - push.x / width, 0.0f, 1.0f);
            float dt = std::clamp(t - push.y / height, 0.0f, 1.0f);
            engine::Vertex& vertex = _vertices[static_cast<std::size_t>(row * (n + 1) + column)];
            engine::Vec2 world = worldTransform.apply(local);
            vertex.x = world.x;
            vertex.y = world.y;
            textureAt(ds, dt, vertex.u, vertex.v);
            vertex.color = quad[0].color;
        }
    }
    // Built on the first rippling draw and reused, since the grid size is constant and only the
    // vertices change. Each cell gives two triangles; the first cell has a = 0, b = 1, c = 25 and
    // d = 26.
    if (_indices.empty()) {
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                int a = row * (n + 1) + column;
                int b = a + 1;
                int c = a + n + 1;
                int d = c + 1;
                _indices.insert(_indices.end(), {a, b, c, c, b, d});
            }
        }
    }
    renderer.drawTriangles(getTexture(), _vertices.data(), _vertices.size(), _indices.data(),
                           _indices.size(), getBlendMode());
}
