/*
 * Sends touches to a button through the event dispatcher and checks when it fires, which picture
 * it shows and how its press effects change it. A touch passes from the helpers of WidgetTest to
 * the button's listener, and the resulting tap runs in a later action step, so tests run a frame
 * before counting taps. Value-parameterized tests cover the limits of opacity, of drag distance
 * and of the effect kinds. The last tests turn to the sprite beneath the button and to a screen
 * that hears the back key.
 */
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/libs/WScene.h"
#include "game/libs/WSprite.h"
#include "game/libs/WSupport.h"
#include "tests/libs/WidgetTest.h"

namespace {

using engine::Vec2;

// A 100 × 60 button centred at (240, 400) that counts its taps.
class ButtonTest : public tessaro::testing::WidgetTest {
  protected:
    // The base SetUp goes first: it adds the picture directory to the search path, and the button
    // is created from bare file names.
    void SetUp() override {
        WidgetTest::SetUp();
        normal = picture("btn_normal.png", 100, 60);
        pressed = picture("btn_pressed.png", 100, 60, {90, 90, 90, 255});
        button = WButtonSprite::create(normal, pressed);
        button->setPosition(centre);
        button->setOnTouchFunc([this] { ++taps; });
        scene()->addChild(button);
    }

    // The frame after the release is needed because a tap runs its callback in the next action
    // step and not during dispatch.
    void tapAt(const Vec2& down, const Vec2& up) {
        downAt(down);
        frames(1);
        upAt(up);
        frames(1);
    }

    const Vec2 centre{240, 400};
    std::string normal, pressed;
    WButtonSprite* button = nullptr;
    int taps = 0;
};

TEST_F(ButtonTest, ATapFiresOnceAtTheNextActionStepAndOnlyInside) {
    downAt(centre);
    upAt(centre);
    EXPECT_EQ(taps, 0) << "the callback must not run inside the touch handler";
    frames(1);
    EXPECT_EQ(taps, 1);

    // The button spans x from 190 to 290, so a release at 300 is outside it.
    tapAt(centre, centre + Vec2(60, 0));  // released off the button
    EXPECT_EQ(taps, 1);
}

// Opacity 254 still counts as shown and 253 as faded; with enableOpacity(true) even 0 takes a tap.
struct OpacityCase {
    std::uint8_t opacity;
    bool touchableWhenFaded;
    int taps;
};

class ButtonOpacityTest : public ButtonTest, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(ButtonOpacityTest, AFadedButtonIgnoresTouchesUnlessAllowed) {
    button->setOpacity(GetParam().opacity);
    button->enableOpacity(GetParam().touchableWhenFaded);
    tapAt(centre, centre);
    EXPECT_EQ(taps, GetParam().taps);
}

INSTANTIATE_TEST_SUITE_P(Opacities, ButtonOpacityTest,
                         ::testing::Values(OpacityCase{253, false, 0}, OpacityCase{254, false, 1},
                                           OpacityCase{0, true, 1}, OpacityCase{253, true, 1}));

TEST_F(ButtonTest, AHiddenAncestorOrSwitchedOffTouchIgnoresTaps) {
    auto* holder = engine::Node::create();
    scene()->addChild(holder);
    button->removeFromParentAndCleanup(false);
    holder->addChild(button);
    holder->setVisible(false);
    tapAt(centre, centre);
    holder->setVisible(true);
    button->enableTouch(false);
    tapAt(centre, centre);
    // One check serves both taps: the first fell under a hidden parent, the second on a visible
    // button with its touch switched off.
    EXPECT_EQ(taps, 0);
}

// Without swallowing, 20 points is still a tap and 21 is a drag; with swallowing, the same 21
// points still gives a tap.
struct DragCase {
    float moved;
    bool swallow;
    int taps;
};

class ButtonDragTest : public ButtonTest, public ::testing::WithParamInterface<DragCase> {};

// In a list that shares its touches, a finger that travels is scrolling the list.
TEST_P(ButtonDragTest, AMoveBeyondTwentyPointsIsADragInASharingList) {
    button->enableSwallow(GetParam().swallow);
    // Starting at x 215, a move of 21 ends at 236, well inside the button, so only the distance
    // travelled can cancel the tap.
    Vec2 start = centre - Vec2(25, 0);
    downAt(start);
    moveTo(start + Vec2(GetParam().moved, 0));
    upAt(start + Vec2(GetParam().moved, 0));
    frames(1);
    EXPECT_EQ(taps, GetParam().taps);
}

INSTANTIATE_TEST_SUITE_P(Distances, ButtonDragTest,
                         ::testing::Values(DragCase{20, false, 1}, DragCase{21, false, 0},
                                           DragCase{21, true, 1}));

TEST_F(ButtonTest, OneClickFiresOnTouchDownAndLetsTheTouchThrough) {
    int below = 0;
    auto* under = engine::Node::create();
    // Order -1 puts this node behind the button, so its listener hears the touch only if the
    // button lets it through.
    scene()->addChild(under, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);

    button->enableOneClick(true);
    EXPECT_EQ(button->getEffect(), 0);
    downAt(centre);
    frames(1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(below, 1);
    upAt(centre);
    frames(1);
    // The release adds no second tap, since the touch down has already fired.
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonTest, ShowsThePressedPictureOnlyWhilePressed) {
    downAt(centre);
    EXPECT_EQ(button->getimageNameNow(), pressed);
    upAt(centre + Vec2(80, 0));
    EXPECT_EQ(button->getimageNameNow(), normal);
}

TEST_F(ButtonTest, AReversingButtonTurnsOverOnEveryReleaseInsideOrNot) {
    button->enableChangeFrame(false);
    tapAt(centre, centre);
    EXPECT_EQ(button->getimageNameNow(), pressed);
    EXPECT_FALSE(button->isFrameFirst());
    // Released at x 320, off the button: the picture turns back although no tap is counted.
    tapAt(centre, centre + Vec2(80, 0));
    EXPECT_EQ(button->getimageNameNow(), normal);
    EXPECT_TRUE(button->isFrameFirst());
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonTest, SettingThePictureAlreadyShownChangesNothing) {
    // Show something else behind the sprite's back: a reload would replace it.
    auto* other =
        engine::SpriteFrame::createWithTexture(button->getTexture(), engine::Rect(0, 0, 10, 10));
    // The qualified call goes round WSprite's own version, so the sprite still records the normal
    // picture as shown. A real reload would bring the size back to 100 × 60.
    button->engine::Sprite::setSpriteFrame(other);
    button->WSprite::setFrame(normal, true);
    EXPECT_EQ(button->getContentSize(), engine::Size(10, 10));
}

struct EffectCase {
    int effect;
    float factor;
    float pressedScale;
};

class ButtonEffectTest : public ButtonTest, public ::testing::WithParamInterface<EffectCase> {};

// From a base of 0.8, effect 1 at factor 1 gives 0.8 × 1.05 = 0.84 and effect 2 gives 0.8 × 0.95 =
// 0.76, while effect 1 at factor 1.25 gives 0.8 × 1.25 = 1.0. Effects 7 and 9 leave the scale
// alone.
TEST_P(ButtonEffectTest, PressEffectsScaleFromTheBaseScaleAndReturnToIt) {
    button->setScale(0.8f);
    button->setEffect(GetParam().effect, GetParam().factor);
    downAt(centre);
    advance(0.2f);
    EXPECT_NEAR(button->getScale(), GetParam().pressedScale, 1e-4);
    upAt(centre);
    advance(0.4f);
    EXPECT_NEAR(button->getScale(), 0.8f, 1e-4);
    EXPECT_EQ(button->getBaseScale(), 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ButtonEffectTest,
                         ::testing::Values(EffectCase{1, 1.0f, 0.84f}, EffectCase{2, 1.0f, 0.76f},
                                           EffectCase{1, 1.25f, 1.0f}, EffectCase{3, 1.0f, 0.84f},
                                           EffectCase{4, 1.0f, 0.76f}, EffectCase{7, 1.0f, 0.8f},
                                           EffectCase{9, 1.0f, 0.8f}));

TEST_F(ButtonTest, TheGamesButtonsTurnGreyWhilePressed) {
    button->setEffect(WButtonSprite::kEffectTint, 1.0f);
    downAt(centre);
    advance(0.2f);
    EXPECT_EQ(button->getColor(), engine::Color3B(166, 166, 166));
    upAt(centre);
    advance(0.2f);
    EXPECT_EQ(button->getColor(), engine::Color3B::white());
}

TEST_F(ButtonTest, RiseAndSinkMoveByATenthOfTheHeightAtOnce) {
    button->setEffect(WButtonSprite::kEffectRise, 1.0f);
    downAt(centre);
    EXPECT_EQ(button->getPosition(), centre + Vec2(0, 6));
    upAt(centre + Vec2(0, 6));
    EXPECT_EQ(button->getPosition(), centre);

    // A factor other than 1 is itself the share of the height: 0.5 of 60 points is 30, where
    // factor 1 moved the button by 6.
    button->setEffect(WButtonSprite::kEffectSink, 0.5f);
    downAt(centre);
    EXPECT_EQ(button->getPosition(), centre - Vec2(0, 30));
}

TEST_F(ButtonTest, AnAutomaticallyRotatingSpriteFacesWhereItMoves) {
    WSprite* arrow = WSprite::create(normal);
    arrow->setAutomaticRotate(true);
    // Gives a known starting point. The angle comes from the step to the next position, clockwise
    // from straight up, so right is 90 and down is 180.
    arrow->setPosition(Vec2(0, 0));
    arrow->setPosition(Vec2(10, 0));
    EXPECT_NEAR(arrow->getRotation(), 90, 1e-4);
    arrow->setPosition(Vec2(10, -10));
    EXPECT_NEAR(arrow->getRotation(), 180, 1e-4);
}

TEST_F(ButtonTest, AFrameShownByObjectIsRememberedByItsPictureName) {
    ASSERT_TRUE(WSupport::checkTextureCache(pressed, true));
    auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(pressed);
    ASSERT_NE(frame, nullptr);
    // Created without a picture, so the name checked below can only come from the frame.
    WSprite* sprite = WSprite::create("");
    sprite->setSpriteFrame(frame);
    EXPECT_EQ(sprite->getimageNameNow(), pressed);
}

class BackKeyScene : public WScene {
  public:
    void onKeyBack() override { ++backs; }
    int backs = 0;
};

TEST_F(ButtonTest, AScreenHearsTheBackKeyAndItsTouchCallbacks) {
    const engine::Size device = WDesign::getDeviceSize();
    WDesign::setDeviceSize(engine::Size(800, 1422));
    auto* screen = engine::makeAutoreleased<BackKeyScene>();
    // The device size is shared by the whole program, so it is put back as soon as the screen has
    // taken its size from it.
    WDesign::setDeviceSize(device);
    EXPECT_EQ(screen->getSize(), engine::Size(800, 1422));
    // Placed below the button, so that at the centre the button is asked first.
    scene()->addChild(screen, -1);
    screen->registerKeyback();
    int began = 0;
    screen->setOnTouchBegan([&began](engine::Touch*, engine::Event*) {
        ++began;
        return true;
    });
    screen->registerTouch(false);

    director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, true);
    EXPECT_EQ(screen->backs, 0) << "the back key acts on release";
    director().getEventDispatcher()->dispatchKeyEvent(engine::KeyCode::Back, false);
    EXPECT_EQ(screen->backs, 1);
    downAt(Vec2(20, 20));
    EXPECT_EQ(began, 1);
    downAt(centre);  // the button above takes it and swallows it
    EXPECT_EQ(began, 1);
}

}  // namespace
