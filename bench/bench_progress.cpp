// What saved progress costs on the real store: the star total the level select shows, and the
// writes at the end of a mission (the level unlocked, the stars, the achievement reports) and
// of a classic game, which must never keep the result dialog waiting.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/board/GameDefine.h"
#include "game/libs/WXmlReader.h"
#include "game/progress/AchievementController.h"
#include "game/progress/DatabaseController.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherStore.h"

namespace {

constexpr int kShippedLevels = 60;

// A fresh store file for one benchmark, removed with its folder afterwards.
class BenchStore {
  public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-bench-XXXXXX");
        _dir = std::string(mkdtemp(pattern.data())) + "/";
        AssetCipher::setKeyResources("plume.k4r");
        engine::UserDefault::setInstance(
            std::make_unique<protection::CipherStore>(_dir + "UserDefault.sqlite"));
        engine::FileUtils::getInstance()->setSearchPaths({"Resources_origin//", "Resources_en//"});
        WXmlReader::getInstance()->preload("strings.data");
        GameDefine::getInstance()->setLevelMax(kShippedLevels);
        DatabaseController::getInstance()->reload();
        AchievementController::getInstance()->loadContent();
    }
    ~BenchStore() {
        engine::UserDefault::setInstance(nullptr);
        std::filesystem::remove_all(_dir);
    }

  private:
    std::string _dir;
};

void BM_StarCountOfTheShippedLevels(benchmark::State& state) {
    BenchStore store;
    auto* db = DatabaseController::getInstance();
    for (int level = 1; level <= kShippedLevels; level += 2) {
        db->setStarTarget(level, 1 + level % 3);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->getStarCount());
    }
}
BENCHMARK(BM_StarCountOfTheShippedLevels)->Unit(benchmark::kMicrosecond);

// A mission won, in the game's order: the next level, the stars, then the reports. The
// argument 1 saves them in one durable write, as the end of a game should.
void BM_EndOfMissionWrites(benchmark::State& state) {
    BenchStore store;
    auto* db = DatabaseController::getInstance();
    auto* achievements = AchievementController::getInstance();
    int game = 0;
    for (auto _ : state) {
        std::unique_ptr<engine::UserDefault::Batch> together;
        if (state.range(0) == 1) {
            together =
                std::make_unique<engine::UserDefault::Batch>(*engine::UserDefault::getInstance());
        }
        const int level = db->getLevelNow();
        db->setLevelNow(level + 1);
        db->setStarTarget(level, 1 + game % 3);
        achievements->addAction(ACHIEVEMENT_TYPE_SPECIAL_ITEM, game % 4);
        achievements->addAction(ACHIEVEMENT_TYPE_LEVEL, db->getLevelNow());
        ++game;
    }
}
BENCHMARK(BM_EndOfMissionWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A classic game: the best result (and its leaderboard call) and the two reports, the score
// one touching the 38 score achievements.
void BM_EndOfClassicWrites(benchmark::State& state) {
    BenchStore store;
    auto* db = DatabaseController::getInstance();
    auto* achievements = AchievementController::getInstance();
    int score = 0;
    for (auto _ : state) {
        score += 700;
        db->setHighScore(2, score);
        benchmark::DoNotOptimize(db->getHighScore(2));
        achievements->addAction(ACHIEVEMENT_TYPE_SPECIAL_ITEM, 1);
        achievements->addAction(ACHIEVEMENT_TYPE_SCORE, score);
    }
}
BENCHMARK(BM_EndOfClassicWrites)->Unit(benchmark::kMillisecond);

}  // namespace
