// The promotion in the desktop program, as a player meets it: the home screen asks the
// promotion server (one started here), its button appears once the answer is in, and the
// dialog shows the promoted game; offline, or with no server set, the button never appears.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "tests/network/TestHttpServer.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace tessaro::testing {
namespace {

const std::string kTarget = "/svtessaro/?key=pelino-quort&version=4&os=a&request=request_newgame";

// Home, then the promotion button. Real time (no --fixed-step): the answer takes real time.
const std::string kScript =
    "wait 4\n"
    "expect-scene 1\n"
    "press button/item_newgame.png\n"
    "wait 1.5\n"
    "expect-dialog newgame\n"
    "shot promotion\n"
    "quit\n";

std::string pngOf(const TempDir& dir, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 160, 220, 255));
    const std::string path = dir.path() + "promoted.png";
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return TempDir::read(path);
}

ProgramRun play(const TempDir& dir, const std::string& promoHost, const std::string& more) {
    dir.put("script.txt", kScript);
    const std::string command = "TESSARO_PROMO_HOST='" + promoHost +
                                "' '" KELM_TESSARO "' --headless --seed 3 --script '" + dir.path() +
                                "script.txt' --screenshot-dir '" + dir.path() + "' --data '" +
                                dir.path() + "data' " + more + " 2>&1";
    return runCommand(command);
}

class PromotionE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.route("/promoted.png", TestHttpServer::okAnswer(pngOf(dir, 300, 200), "image/png"));
        server.route(kTarget, TestHttpServer::okAnswer(
                                  "[{\"newgame_name\":\"Other\",\"newgame_content\":\"A game of "
                                  "stars \xF0\x9F\x8C\x9F\",\"newgame_link\":\"market://details?"
                                  "id=kelm.other\",\"newgame_image\":\"" +
                                      server.url("/promoted.png") + "\"}]",
                                  "application/json"));
    }
    std::string host() const {
        const std::string url = server.url("");
        return url.substr(std::string("http://").size());
    }
    TempDir dir;
    TestHttpServer server;
};

TEST_F(PromotionE2eTest, TheButtonAppearsAndTheDialogShowsThePromotedGame) {
    const ProgramRun run = play(dir, host(), "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto asked = server.requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), kTarget), 1) << "one request, then memory";
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/promoted.png"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "promotion.png"));
    EXPECT_EQ(run.output.find("pelino-quort"), std::string::npos) << "the key is never logged";
}

TEST_F(PromotionE2eTest, OfflineOrWithoutAServerTheButtonNeverAppears) {
    // Nothing goes over the network here, so game time may run as fast as it goes.
    for (const auto& [promoHost, more] :
         {std::pair<std::string, std::string>{host(), "--offline --fixed-step"},
          std::pair<std::string, std::string>{"", "--fixed-step"}}) {
        const ProgramRun run = play(dir, promoHost, more);
        EXPECT_EQ(run.exitCode, 1) << more << run.output;
        EXPECT_NE(run.output.find("line 3"), std::string::npos)
            << "the press fails: " << run.output;
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tessaro::testing
