#include "game/shell/core/BoxHelp.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TextureCache.h"
#include "game/libs/WAudioControl.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WDesign.h"
#include "game/libs/WSprite.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/ShellButtons.h"

namespace {

// Above every page, however many the content ships.
constexpr int kButtonZOrder = 100;

constexpr const char* kTurnSound = "sound/snd_turning_help_page.mp3";

std::string pictureNumbered(int number) {
    return "dialog/help" + std::to_string(number) + ".png";
}

// Whether the dialog and every parent are shown.
bool shownInScene(const engine::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace

BoxHelp* BoxHelp::create() {
    return engine::makeAutoreleased<BoxHelp>();
}

int BoxHelp::countPages() {
    auto* files = engine::FileUtils::getInstance();
    int count = 0;
    while (files->isFileExist(pictureNumbered(count + 1))) {
        ++count;
    }
    return count > 0 ? count : kDefaultPageCount;
}

bool BoxHelp::init() {
    engine::Node::init();
    // Page index 0 shows the last picture, so turning forward from picture 1 shows picture 2.
    // Only the page on show is decoded when the dialog opens; the pages either side of the one
    // on show are decoded over the frames while it is read (a page is megabytes, and neither
    // opening nor a turn may decode more than one in a frame).
    const int count = countPages();
    for (int i = 0; i < count; ++i) {
        _pictures.push_back(pictureNumbered(count - i));
        WSprite* page = WSprite::create("");
        _pages.push_back(page);
        addChild(page, i + 1);
    }
    _current = count - 1;
    _pages.back()->setFrame(_pictures.back());
    _decodeNeighbours();
    const engine::Size device = WDesign::getDeviceSize();
    auto* previous = ShellButtons::quietButton("button/btn_pre.png", [this] {
        moveTo(kDirectionPrevious);
        ShellButtons::playButtonSound();
    });
    previous->setPosition(-device.width / 2 + 40, 0);
    addChild(previous, kButtonZOrder);
    auto* next = ShellButtons::quietButton("button/btn_next.png", [this] {
        moveTo(kDirectionNext);
        ShellButtons::playButtonSound();
    });
    next->setPosition(device.width / 2 - 40, 0);
    addChild(next, kButtonZOrder);

    const float backY = ShellButtons::isTallScreen() ? device.height / 2 - 90 - device.height / 16
                                                     : device.height / 2 - 20 - device.height / 20;
    auto* back = ShellButtons::menuButton("button/btn_back.png", [this] { close(); });
    back->setPosition(-device.width / 2 + 80, backY);
    addChild(back, kButtonZOrder);

    auto* swipes = engine::EventListenerTouchOneByOne::create();
    swipes->setSwallowTouches(true);
    swipes->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!_acceptsTouch()) {
            return false;
        }
        _touchBegan = touch->getLocation();
        return true;
    };
    swipes->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // The swipe's length counts in the dialog's own (device) units, not in design points.
        const engine::Vec2 delta =
            convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(_touchBegan);
        const float dx = delta.x, dy = delta.y;
        if (dx * dx + dy * dy > kSwipeSquared) {
            moveTo(dx > 0 ? kDirectionNext : kDirectionPrevious);
        }
    };
    eventDispatcher().addEventListenerWithSceneGraphPriority(swipes, this);
    _swipes = swipes;
    return true;
}

void BoxHelp::onExit() {
    // A page asked for and never turned to is not kept beyond the dialog.
    for (const std::string& picture : _pictures) {
        engine::TextureCache::getInstance()->dropPrefetched(picture);
    }
    engine::Node::onExit();
}

void BoxHelp::_decodeNeighbours() {
    const int count = getPageCount();
    const auto page = [&](int step) {
        return _pictures[static_cast<std::size_t>((_current + step + count) % count)];
    };
    BaseScene::askAhead({page(-1), page(1)});
}

bool BoxHelp::_acceptsTouch() const {
    return shownInScene(this) && !isBusy();
}

void BoxHelp::moveTo(int direction) {
    if (!_acceptsTouch()) {
        return;
    }
    _current += direction == kDirectionNext ? -1 : 1;
    const int count = getPageCount();
    if (_current < 0) {
        _current = count - 1;
    } else if (_current >= count) {
        _current = 0;
    }
    WAudioControl::getInstance()->playEffectSound(kTurnSound, false, nullptr);

    WSprite* page = _pages[static_cast<std::size_t>(_current)];
    page->setFrame(_pictures[static_cast<std::size_t>(_current)]);
    _decodeNeighbours();
    const float side = 1.1f * page->getContentSize().width;
    const engine::Vec2 out(direction == kDirectionNext ? side : -side, 0);
    page->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2f, 1.1f),
        engine::MoveBy::create(0.3f, out),
        // To the front, above every other page (they all step back one at each turn).
        engine::CallFuncN::create(
            [count](engine::Node* node) { node->getParent()->reorderChild(node, count + 1); }),
        engine::MoveBy::create(0.3f, -out),
        engine::ScaleTo::create(0.2f, 1.0f),
    }));
    for (WSprite* other : _pages) {
        if (other != page) {
            reorderChild(other, other->getLocalZOrder() - 1);
        }
    }
    runAction(engine::DelayTime::create(kRestSeconds));
}

void BoxHelp::openAtPicture(int number) {
    const int count = getPageCount();
    const int index = count - number;
    if (number < 1 || number > count || index == _current) {
        return;
    }
    _current = index;
    WSprite* page = _pages[static_cast<std::size_t>(index)];
    page->setFrame(_pictures[static_cast<std::size_t>(index)]);
    reorderChild(page, count + 1);
    _decodeNeighbours();
}

void BoxHelp::close() {
    if (_closeCallback) {
        Callback copy = _closeCallback;
        copy();
    }
}
