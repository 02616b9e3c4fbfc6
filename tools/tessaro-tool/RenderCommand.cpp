// render MAP -o PICTURE [--seed S] [--scale F]: the mission map's start board drawn with the
// game's own pictures (its cells, overlays, holes and the pieces of the seeded fill), as a PNG for
// the missions' master sheet (small, at --scale 0.3) and for designers (at the game's own size).
// The board is built as the game builds a mission and drawn once its pieces have fallen into place.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/board/JewelGame.h"
#include "game/board/JewelLayout.h"
#include "game/board/JewelTypes.h"
#include "tools/tessaro-tool/Commands.h"
#include "tools/tessaro-tool/HeadlessEngine.h"
#include "tools/tessaro-tool/ToolArguments.h"
#include "tools/tessaro-tool/ToolFiles.h"

namespace tool {
namespace {

// The board drawn at the game's own scale (device units to design pixels), with a margin.
constexpr float kScale = 480.0f / 800.0f;
constexpr float kMargin = 20.0f;
// Long enough for the opening fill to fall and settle.
constexpr float kSettleSeconds = 3.0f;

// A picture a third of the game's size still shows every overlay; smaller ones blur them.
constexpr double kSmallestScale = 0.1;

int render(const std::string& map, const std::string& picture, std::uint64_t seed, float shrink) {
    const float scale = kScale * shrink;
    const float margin = kMargin * shrink;
    HeadlessEngine headless;
    auto* director = engine::Director::getInstance();
    engine::setRandomSeed(seed);
    const std::string path = std::filesystem::absolute(map).string();
    if (!ToolFiles::mapFits(path, "render")) {
        return kFinding;
    }
    JewelGame* board = JewelLayout::buildBoard(path, GameMode::Mission);
    if (!board || board->getWidth() == 0 || board->getHeight() == 0) {
        std::fprintf(stderr, "render: %s makes no board\n", map.c_str());
        return kFinding;
    }
    const int width = static_cast<int>(
        std::ceil(static_cast<float>(board->getWidth()) * jewel::kCellSize * scale + 2 * margin));
    const int height = static_cast<int>(
        std::ceil(static_cast<float>(board->getHeight()) * jewel::kCellSize * scale + 2 * margin));
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                      engine::ResolutionPolicy::ShowAll);
    director->setRenderer(std::make_unique<engine::OffscreenRenderer>());
    auto* scene = director->getRunningScene();
    scene->addChild(engine::LayerColor::create(engine::Color4B(40, 24, 64, 255)));
    board->setScale(scale);
    board->setPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    scene->addChild(board);
    director->advance(kSettleSeconds);
    director->mainLoop();
    if (!director->saveScreenshot(picture)) {
        std::fprintf(stderr, "render: cannot write %s\n", picture.c_str());
        return kFinding;
    }
    return kSuccess;
}

}  // namespace

int runRender(const Arguments& arguments) {
    ToolArguments args(arguments, {}, {"-o", "--seed", "--scale"});
    // The seed's text lives while `end` points into it.
    const std::string seedText = args.has("--seed") ? args.value("--seed") : "1";
    char* end = nullptr;
    const std::uint64_t seed = std::strtoull(seedText.c_str(), &end, 10);
    const std::string scaleText = args.has("--scale") ? args.value("--scale") : "1";
    char* scaleEnd = nullptr;
    const double shrink = std::strtod(scaleText.c_str(), &scaleEnd);
    const bool good = args.ok() && args.positionals().size() == 1 && args.has("-o") &&
                      !args.value("-o").empty() && (end == nullptr || *end == '\0') &&
                      !scaleText.empty() && *scaleEnd == '\0' && shrink >= kSmallestScale &&
                      shrink <= 1.0;
    if (!good) {
        args.explainRefusal("render",
                            "tessaro-tool render MAP -o PICTURE [--seed S] [--scale 0.1-1]");
        return kBadUse;
    }
    ToolFiles files;
    if (!useGameAssets("render")) {
        return kFinding;
    }
    return render(args.positionals().front(), args.value("-o"), seed, static_cast<float>(shrink));
}

}  // namespace tool
