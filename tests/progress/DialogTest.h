// DialogTest: a progress dialog on the running scene, drawn at the game's device-to-design
// scale so that touches are given in device units, over a store of its own and the shipped
// pictures and text table.
#pragma once

#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "game/libs/WXmlReader.h"
#include "tests/progress/ProgressTest.h"
#include "tests/support/EngineTest.h"

namespace tessaro::testing {

class DialogTest : public EngineTest, protected ProgressFixture {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        setUpProgress();
        engine::FileUtils::getInstance()->setSearchPaths({"Resources_origin//", "Resources_en//"});
        WXmlReader::getInstance()->preload("strings.data");
    }
    void TearDown() override {
        tearDownProgress();
        EngineTest::TearDown();
    }

    // Puts the dialog in the middle of the screen, as the dialog host shows it.
    void show(engine::Node* dialog) {
        dialog->setScale(kDeviceToDesign);
        dialog->setPosition(kDesignWidth / 2, kDesignHeight / 2);
        scene()->addChild(dialog);
        frames(1);
    }
    // Where a node's centre is on screen, in device units.
    static engine::Vec2 deviceCentre(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)) /
               kDeviceToDesign;
    }
    void tapNode(const engine::Node* node) {
        tap(deviceCentre(node));
        frames(2);  // the tap's callback runs as an action
    }
};

}  // namespace tessaro::testing
