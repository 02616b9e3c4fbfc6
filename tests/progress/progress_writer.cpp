// progress_writer STORE SEED: plays the saved-progress operations of many games in a loop on
// the store file, as fast as it can, until it is killed. Before a write it prints what it is
// about to save ("W key value"), after it returns what is saved ("A key value"), one line each
// and unbuffered, so the test that kills it knows what must have survived.
#include <cstdio>
#include <memory>
#include <random>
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

constexpr int kLevels = 1000000;
constexpr int kStarLevels = 20;

void say(const char* mark, const std::string& key, const std::string& value) {
    std::printf("%s %s %s\n", mark, key.c_str(), value.c_str());
    std::fflush(stdout);
}

class Player {
  public:
    explicit Player(unsigned seed) : _random(seed) {}

    void playOne() {
        switch (pick(0, 4)) {
            case 0:
                return _unlockLevel();
            case 1:
                return _earnStars();
            case 2:
                return _beatScore();
            case 3:
                return _useStock();
            default:
                return _reportAndClaim();
        }
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    static DatabaseController& db() { return *DatabaseController::getInstance(); }

    void _unlockLevel() {
        const int next = db().getLevelNow() + 1;
        say("W", "level", std::to_string(next));
        db().setLevelNow(next);
        say("A", "level", std::to_string(db().getLevelNow()));
    }

    void _earnStars() {
        const int level = pick(1, kStarLevels);
        const std::string key = "star" + std::to_string(level);
        const int stars = std::max(db().getStarTarget(level), pick(1, 3));
        say("W", key, std::to_string(stars));
        db().setStarTarget(level, stars);
        say("A", key, std::to_string(db().getStarTarget(level)));
    }

    void _beatScore() {
        const int mode = pick(2, 4);
        const std::string key = "high" + std::to_string(mode);
        const int score = db().getHighScore(mode) + pick(1, 500);
        say("W", key, std::to_string(score));
        db().setHighScore(mode, score);
        say("A", key, std::to_string(db().getHighScore(mode)));
    }

    void _useStock() {
        const int count = db().getSpecialCount();
        if (pick(0, 2) > 0 || count == 0) {
            const int gain = pick(1, 5);
            say("W", "special", std::to_string(std::min(count + gain, 999)));
            db().addSpecial(gain);
        } else {
            say("W", "special", std::to_string(count - 1));
            db().subSpecialCount();
        }
        say("A", "special", std::to_string(db().getSpecialCount()));
    }

    // One game's score report, then each reward it made claimable, claimed and paid as the
    // achievements dialog does. The records only move forward, so the test checks them for
    // that rather than for one value; a claim and its payment are saved together.
    void _reportAndClaim() {
        auto* achievements = AchievementController::getInstance();
        _score += pick(100, 20000);
        achievements->addAction(ACHIEVEMENT_TYPE_SCORE, _score);
        _reportRecords();
        for (const auto& [index, state] : achievements->getAchievement()) {
            if (!state.completed || state.claimed) {
                continue;
            }
            const std::string key = "claim" + std::to_string(static_cast<int>(index));
            const int paid = std::max(state.reward, 0);
            say("W", key, std::to_string(std::min(db().getSpecialCount() + paid, 999)));
            achievements->claimReward(index);
            say("A", key, std::to_string(db().getSpecialCount()));
        }
        _reportRecords();
    }

    static void _reportRecords() {
        for (const auto& [index, state] : AchievementController::getInstance()->getAchievement()) {
            say("A", "ach" + std::to_string(static_cast<int>(index)),
                AchievementController::savedText(state));
        }
    }

    std::mt19937 _random;
    int _score = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: progress_writer STORE SEED\n");
        return 2;
    }
    AssetCipher::setKeyResources("plume.k4r");
    engine::UserDefault::setInstance(std::make_unique<protection::CipherStore>(argv[1]));
    engine::FileUtils::getInstance()->setSearchPaths({"Resources_origin//", "Resources_en//"});
    WXmlReader::getInstance()->preload("strings.data");
    GameDefine::getInstance()->setLevelMax(kLevels);
    Player player(static_cast<unsigned>(std::stoul(argv[2])));
    say("R", "ready", "1");
    for (;;) {
        player.playOne();
    }
}
