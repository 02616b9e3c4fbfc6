/*
 * Builds the level select in one pass: header and star box first, then a page view sized to the
 * space left under them, then one holder node per page filled with mission buttons. The number of
 * rows that fit decides how many missions a page takes, and through that the page count, each
 * button's place and the page shown first. Touching an open mission hands over to MissionEntry,
 * which decides whether the game starts.
 */
#include "game/play/SelectTargetScene.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/PageView.h"
#include "game/board/GameDefine.h"
#include "game/libs/WButtonSprite.h"
#include "game/libs/WSprite.h"
#include "game/play/MissionEntry.h"
#include "game/progress/DatabaseController.h"
#include "game/shell/core/BaseScene.h"
#include "game/shell/core/ShellButtons.h"
#include "game/shell/core/TopLayer.h"

namespace {

constexpr const char* kOpen = "item/item_level_open.png";
constexpr const char* kLocked = "item/item_level_lock.png";
constexpr const char* kHolder = "item/item_star_bg_big.png";
constexpr const char* kStar = "item/item_star_big.png";
constexpr const char* kSmallStar = "item/item_star_small1.png";
constexpr const char* kFont = "font/Riffic Free Medium.ttf";
constexpr float kFooterHeight = 40;
constexpr float kSideColumn = 130;

}  // namespace

SelectTargetScene* SelectTargetScene::scene() {
    return engine::makeAutoreleased<SelectTargetScene>();
}

std::string SelectTargetScene::starText(int collected, int total) {
    const std::string all = std::to_string(total);
    std::string have = std::to_string(collected);
    if (have.size() < all.size()) {
        // With a total of 360, 7 collected stars read "007/360". A collected count already as long
        // as the total is left as it is.
        have.insert(0, all.size() - have.size(), '0');
    }
    return have + "/" + all;
}

int SelectTargetScene::pageOf(int level, int perPage) {
    // Rounds level / perPage up and takes one off, since missions count from 1 and pages from 0.
    // With 9 per page, mission 9 gives 17 / 9 - 1 = 0 and mission 10 gives 18 / 9 - 1 = 1. Level 0
    // would give -1 and is raised to 0.
    return perPage > 0 ? std::max(0, (level + perPage - 1) / perPage - 1) : 0;
}

bool SelectTargetScene::init() {
    WScene::init();
    const engine::Size size = getSize();
    ShellButtons::addCentredBackground(this, "bg/bg2.png");
    const float topY = ShellButtons::headerY(size);
    ShellButtons::addBackButton(this, SCENE_TYPE_CHOOSE);

    WSprite* banner = WSprite::create("dialog/banner_quests.png");
    banner->setPosition(size.width / 2, topY);
    addChild(banner, 1);

    auto* database = DatabaseController::getInstance();
    // A negative maximum counts as no missions. The screen is still built then, with the notice
    // and one empty page, so the player can go back.
    const int levels = std::max(0, GameDefine::getInstance()->getLevelMax());
    if (levels == 0) {
        TopLayer::getInstance()->showNotice(MissionEntry::kNotice);
    }
    WSprite* starBox = WSprite::create("dialog/box_score.png");
    const float starBoxY = topY - 110;
    starBox->setPosition(size.width / 2, starBoxY);
    addChild(starBox, 1);
    const engine::Size box = starBox->getContentSize();
    WSprite* smallStar = WSprite::create(kSmallStar);
    // Children of the star box are placed in the box's own coordinates, not the screen's.
    smallStar->setPosition(box.height / 2 + 10, box.height / 2);
    starBox->addChild(smallStar);
    _stars =
        engine::Label::createWithTTF(starText(database->getStarCount(), levels * 3), kFont, 30);
    _stars->setPosition(box.width / 2 + 20, box.height / 2);
    starBox->addChild(_stars);

    // The page view fills the width under the star box, its indicator in the bottom 50 units.
    const float height = std::max(kRowHeight, starBoxY - box.height / 2 - kFooterHeight);
    // Only whole rows count, and at least one is kept on a short screen. A height of 800 leaves
    // 750 above the indicator, which holds 3 rows of 220.
    const int rows = std::max(1, static_cast<int>((height - kIndicatorHeight) / kRowHeight));
    // The rows share the leftover space evenly: in the same example each becomes 250 high instead
    // of 220.
    const float rowHeight = (height - kIndicatorHeight) / static_cast<float>(rows);
    _perPage = kColumns * rows;
    // Rounded up so that a part-filled last page is counted: 20 missions at 9 per page give 28 / 9
    // = 3 pages.
    const int pageCount = std::max(1, (levels + _perPage - 1) / _perPage);

    _pages = engine::PageView::create();
    _pages->setContentSize(engine::Size(size.width, height));
    _pages->setPosition(0, kFooterHeight);
    _pages->setIndicatorEnabled(true);
    _pages->setIndicatorIndexNodesTexture(kSmallStar);
    _pages->setIndicatorIndexNodesColor(engine::Color3B(255, 255, 255));
    _pages->setIndicatorSelectedIndexColor(engine::Color3B(255, 255, 255));
    _pages->setIndicatorPosition(engine::Vec2(size.width / 2, kIndicatorHeight / 2));
    addChild(_pages, 1);

    const int reached = database->getLevelNow();
    // One x for each column, the outer two a fixed distance from the edges. A change of kColumns
    // needs a matching change here.
    const float columnX[kColumns] = {kSideColumn, size.width / 2, size.width - kSideColumn};
    for (int page = 0; page < pageCount; ++page) {
        auto* holder = engine::Node::create();
        holder->setContentSize(engine::Size(size.width, height));
        for (int i = 0; i < _perPage; ++i) {
            // Missions are numbered from 1 across the pages: at 9 per page, the first place on the
            // second page is 1 * 9 + 0 + 1 = 10.
            const int level = page * _perPage + i + 1;
            if (level > levels) {
                break;
            }
            engine::Node* mission =
                _missionButton(level, level <= reached, database->getStarTarget(level));
            // Heights grow upwards while missions are read from the top, so the row is counted
            // from the bottom. With 9 per page, i = 0 gives 8 / 3 = 2, the top row, and i = 8
            // gives 0, the bottom one.
            const int fromBottom = (_perPage - i - 1) / kColumns;
            mission->setPosition(
                columnX[i % kColumns],
                rowHeight * (static_cast<float>(fromBottom) + 0.5f) + kIndicatorHeight);
            holder->addChild(mission);
        }
        _pages->addPage(holder);
    }
    // Follows the adding of the pages, so that the index names one that exists. The cap keeps it
    // on the last page when the level reached is past the last mission.
    _pages->setCurrentPageIndex(std::min(pageOf(reached, _perPage), pageCount - 1));
    return true;
}

engine::Node* SelectTargetScene::_missionButton(int level, bool open, int stars) {
    WButtonSprite* button = ShellButtons::quietButton(open ? kOpen : kLocked, nullptr);
    // The page view follows a swipe that starts on a mission.
    button->enableSwallow(false);
    const engine::Size size = button->getContentSize();
    auto* number = engine::Label::createWithBMFont("number/font_2.fnt", std::to_string(level));
    if (!open) {
        // A locked mission still says which it is: small and dim, under its tile.
        number->setScale(0.45f);
        number->setPosition(size.width / 2, -14);
        number->setColor(engine::Color3B(190, 190, 200));
        button->addChild(number);
        // Leaves before the touch function and the star holders are added, so a locked tile gets
        // neither.
        return button;
    }
    // The level is captured by value because the function runs long after this call has returned.
    button->setOnTouchFunc([level] {
        ShellButtons::playButtonSound();
        MissionEntry::open(level);
    });
    // Above the middle, so that the row of stars along the bottom leaves it whole.
    number->setScale(0.7f);
    number->setPosition(size.width / 2, size.height * 0.64f);
    button->addChild(number);

    // Left, centre and right holders; a star shows in the left from 1 star, the centre from 2
    // and the right at 3.
    struct Holder {
        engine::Vec2 at;
        float scale;
        int needs;
    };
    const Holder holders[] = {{{size.width / 2 - 60, 42}, 0.7f, 1},
                              {{size.width / 2, 30}, 1.0f, 2},
                              {{size.width / 2 + 60, 42}, 0.7f, 3}};
    for (const Holder& spec : holders) {
        WSprite* holder = WSprite::create(kHolder);
        holder->setPosition(spec.at);
        holder->setScale(spec.scale);
        button->addChild(holder);
        WSprite* star = WSprite::create(kStar);
        // The star is a child of its holder, so it is centred in the holder's unscaled size and
        // takes on the holder's scale.
        star->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        // With 2 stars the left and centre ones show and the right holder stays empty.
        star->setVisible(stars >= spec.needs);
        holder->addChild(star);
    }
    return button;
}

void SelectTargetScene::onKeyBack() {
    BaseScene::getInstance()->changeScene(SCENE_TYPE_CHOOSE);
}
