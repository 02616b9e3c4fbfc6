/*
 * Shows a six by six board of pieces that fall into place, and answers clicks and keys with
 * animation. init makes the textures first, then the builders add the nodes, and the listeners
 * come last because their handlers reach the title, the pieces and the ring. A touch is tried on
 * the title, then on the pieces, and ends in toggleSwirl, pop or sparkle. Movement is left to
 * engine actions, with separate tags so that stopping the swirl leaves a running pop alone.
 */
#include "app/desktop/DemoScene.h"

#include <cmath>
#include <numbers>

#include "app/desktop/DemoArt.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ProgressTo.h"
#include "engine/base/Random.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scale9Sprite.h"

namespace tessaro::desktop {
namespace {

constexpr const char* kTitleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kColumns = 6, kRows = 6;
constexpr float kCell = 70;
const engine::Vec2 kBoardCentre(240, 400);
constexpr int kSwirlTag = 11, kPopTag = 12;

// The index is the piece's kind: it selects the texture in _pieceTextures and, through the node's
// tag, the colour of the sparks.
const engine::Color3B kPieceColors[] = {{232, 62, 76},  {255, 170, 40}, {250, 222, 60},
                                        {70, 200, 110}, {60, 150, 240}, {170, 90, 230}};

// Gives a cell's centre, with row 0 at the bottom. Half the span is 5 * 70 / 2 = 175, so column 0
// lies at x = 240 - 175 = 65 and column 5 at 415. The column count serves both axes, which centres
// the board only while there are as many rows as columns.
engine::Vec2 homeOf(int column, int row) {
    float half = (kColumns - 1) * kCell / 2;
    return kBoardCentre + engine::Vec2(static_cast<float>(column) * kCell - half,
                                       static_cast<float>(row) * kCell - half);
}

}  // namespace

DemoScene* DemoScene::create() {
    return engine::makeAutoreleased<DemoScene>();
}

bool DemoScene::init() {
    Scene::init();
    for (const auto& color : kPieceColors) {
        _pieceTextures.emplace_back(DemoArt::piece(color));
    }
    _sparkTexture = DemoArt::spark();
    buildBackdrop();
    buildBoard();
    buildTitle();
    listen();
    return true;
}

void DemoScene::buildBackdrop() {
    auto* sky = engine::Sprite::createWithTexture(
        DemoArt::gradient(engine::Color3B(28, 22, 64), engine::Color3B(8, 60, 92)));
    sky->setAnchorPoint(engine::Vec2(0, 0));
    sky->setScale(480.0f / 4, 853.0f / 256);
    addChild(sky, -10);

    auto* panel = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::createWithTexture(DemoArt::panel(), engine::Rect(0, 0, 48, 48)));
    // The 16 pixel borders hold the panel's corners of radius 14, so these keep their shape when
    // the panel grows to 444 by 444 (6 * 70 + 24).
    panel->setCapInsets(engine::Rect(16, 16, 16, 16));
    panel->setPreferredSize(engine::Size(kColumns * kCell + 24, kRows * kCell + 24));
    panel->setPosition(kBoardCentre);
    panel->setOpacity(0);
    panel->runAction(engine::FadeIn::create(0.5f));
    addChild(panel, -5);
}

void DemoScene::buildBoard() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            int kind = engine::random(0, static_cast<int>(std::size(kPieceColors)) - 1);
            auto* piece = engine::Sprite::createWithTexture(
                _pieceTextures[static_cast<std::size_t>(kind)].get());
            engine::Vec2 home = homeOf(column, row);
            piece->setTag(kind);
            // Starting 640 above home puts even the bottom row's centre at 225 + 640 = 865, over
            // the top of the 853 high backdrop.
            piece->setPosition(home + engine::Vec2(0, 640));
            piece->setScale(58.0f / 64);
            // Columns fall left to right, each from the bottom up, as if poured in.
            float delay = 0.05f * static_cast<float>(column) + 0.06f * static_cast<float>(row);
            piece->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay),
                 engine::EaseBounceOut::create(engine::MoveTo::create(0.9f, home))}));
            addChild(piece, 1);
            // Filling row by row makes the index row * 6 + column, which toggleSwirl turns back
            // into a cell; another order would send pieces to the wrong home.
            _pieces.push_back(piece);
        }
    }
    auto* ringBase = engine::Sprite::createWithTexture(DemoArt::spark(64));
    ringBase->setColor(engine::Color3B(120, 200, 255));
    _ring = engine::ProgressTimer::create(ringBase);
    _ring->setPosition(240, 100);
    _ring->setScale(1.2f);
    addChild(_ring, 1);
}

void DemoScene::buildTitle() {
    _title = engine::Label::createWithTTF("Kelm Tessaro", kTitleFont, 46);
    _title->setTextColor(engine::Color4B(255, 216, 96, 255));
    _title->enableOutline(engine::Color4B(96, 38, 8, 255), 3);
    _title->enableShadow(engine::Color4B(0, 0, 0, 120), engine::Size(3, -3));
    _title->setPosition(240, 735);
    _title->setScale(0);
    _title->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.3f),
                                  engine::EaseBackOut::create(engine::ScaleTo::create(0.6f, 1))}));
    addChild(_title, 2);

    auto* hint =
        engine::Label::createWithTTF("click a piece  ·  click the title to swirl", kTextFont, 17);
    hint->setTextColor(engine::Color4B(200, 225, 255, 255));
    hint->setPosition(240, 168);
    hint->setOpacity(0);
    hint->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.2f), engine::FadeIn::create(0.6f)}));
    addChild(hint, 2);
}

void DemoScene::listen() {
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        engine::Vec2 at = touch->getLocation();
        if (_title->getBoundingBox().containsPoint(at)) {
            toggleSwirl();
        } else if (engine::Sprite* piece = pieceAt(at)) {
            pop(piece);
        } else {
            sparkle(at, engine::Color3B(200, 230, 255));
        }
        return true;
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Space) {
            toggleSwirl();
        } else if (key == engine::KeyCode::Back && _onBack) {
            _onBack();
        }
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

// Tests the point against a circle of radius 30 round each piece's present position, so moving
// pieces are hit where they are. Homes are 70 apart, so circles at rest can't overlap; if moving
// ones do, the earlier piece in _pieces wins. Returns null on a miss.
engine::Sprite* DemoScene::pieceAt(const engine::Vec2& point) const {
    for (engine::Sprite* piece : _pieces) {
        engine::Vec2 d = point - piece->getPosition();
        if (d.x * d.x + d.y * d.y < 30 * 30) {
            return piece;
        }
    }
    return nullptr;
}

void DemoScene::pop(engine::Sprite* piece) {
    float rest = 58.0f / 64;
    piece->runTaggedAction(
        kPopTag,
        engine::Spawn::create(
            {engine::Sequence::create(
                 {engine::EaseBackOut::create(engine::ScaleTo::create(0.15f, rest * 1.35f)),
                  engine::EaseBounceOut::create(engine::ScaleTo::create(0.4f, rest))}),
             engine::EaseExponentialOut::create(engine::RotateBy::create(0.55f, 360))}));
    sparkle(piece->getPosition(), kPieceColors[static_cast<std::size_t>(piece->getTag())]);
    // The count runs from 0 to 10 and the ring's target is ten times that: the tenth pop fills it
    // to 100 percent and the eleventh sends it back to 0.
    _pops = (_pops + 1) % 11;
    _ring->runTaggedAction(kPopTag,
                           engine::ProgressTo::create(0.3f, static_cast<float>(_pops) * 10));
}

void DemoScene::sparkle(const engine::Vec2& at, const engine::Color3B& color) {
    constexpr int kSparks = 12;
    for (int i = 0; i < kSparks; ++i) {
        auto* spark = engine::Sprite::createWithTexture(_sparkTexture.get());
        spark->setBlendMode(engine::BlendMode::Additive);
        spark->setColor(color);
        spark->setPosition(at);
        spark->setScale(engine::randomFloat(0.6f, 1.3f));
        // The circle is cut into 12 slots of 30 degrees and each spark strays up to 0.6 of a slot:
        // spark 3 flies between 90 and 108 degrees. Neighbours stay at least 12 degrees apart.
        float angle = 2 * std::numbers::pi_v<float> *
                      (static_cast<float>(i) + engine::randomFloat(0, 0.6f)) / kSparks;
        float reach = engine::randomFloat(40, 90);
        engine::Vec2 out(std::cos(angle) * reach, std::sin(angle) * reach);
        spark->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::EaseExponentialOut::create(engine::MoveBy::create(0.6f, out)),
                  engine::FadeOut::create(0.6f), engine::ScaleTo::create(0.6f, 0.2f)}),
             engine::RemoveSelf::create()}));
        addChild(spark, 3);
    }
}

void DemoScene::toggleSwirl() {
    _swirling = !_swirling;
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        engine::Sprite* piece = _pieces[i];
        int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        // The delay, the endless bob and the way home share this tag, so a quick second toggle
        // stops whichever is under way.
        piece->stopActionByTag(kSwirlTag);
        if (!_swirling) {
            // A bob may be stopped at any height and angle, so the way back uses absolute targets:
            // the cell's home and angle 0.
            piece->runTaggedAction(
                kSwirlTag,
                engine::Spawn::create(
                    {engine::EaseBackOut::create(engine::MoveTo::create(0.4f, homeOf(column, row))),
                     engine::EaseBackOut::create(engine::RotateTo::create(0.4f, 0))}));
            continue;
        }
        // Each piece bobs on its own phase, so the board ripples rather than jumps.
        float phase = 0.08f * static_cast<float>(column + row);
        // The start delay, from 0 to 0.08 * 10 = 0.8 s, stays outside the endless loop, or it
        // would be waited out again on each round.
        piece->runTaggedAction(
            kSwirlTag, engine::Sequence::create(
                           {engine::DelayTime::create(phase),
                            engine::CallFuncN::create([](engine::Node* node) {
                                auto* bob = engine::Sequence::create(
                                    {engine::EaseSineInOut::create(
                                         engine::MoveBy::create(0.5f, engine::Vec2(0, 14))),
                                     engine::EaseSineInOut::create(
                                         engine::MoveBy::create(0.5f, engine::Vec2(0, -14)))});
                                // One round goes up 14 and down 14 in the same 1 s as a quarter
                                // turn, so the height doesn't drift however long it repeats.
                                node->runTaggedAction(
                                    kSwirlTag, engine::RepeatForever::create(engine::Spawn::create(
                                                   {bob, engine::RotateBy::create(1.0f, 90)})));
                            })}));
    }
}

}  // namespace tessaro::desktop
