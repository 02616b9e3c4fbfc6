#include "game/libs/WPreloadPlugins.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "game/libs/WFile.h"
#include "game/libs/WSupport.h"

namespace {

struct PreloadList {
    std::vector<std::string> names;
    std::string path;
    bool writeDue = false;
};

// One list for the run, written back to the file it came from.
PreloadList& preloadList() {
    static PreloadList list;
    return list;
}

bool listed(const std::string& name) {
    const auto& names = preloadList().names;
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The list is a cache of what to decode early: a write lost to a power cut costs a later
// preload, never progress, so it is not waited onto the disk.
void writeList() {
    PreloadList& list = preloadList();
    if (!list.writeDue) {
        return;
    }
    list.writeDue = false;
    std::string text;
    for (const std::string& listedName : list.names) {
        text += listedName + "|";
    }
    if (!list.path.empty() && !text.empty()) {
        engine::FrameNotes::Timer writing(engine::Director::getInstance()->frameNotes(), "write",
                                          list.path);
        engine::FileUtils::getInstance()->writeCacheFile(text, list.path);
    }
}

}  // namespace

void WPreloadPlugins::preloadWithFile(const std::string& listPath) {
    if (takeOver(listPath)) {
        const std::vector<std::string> names = preloadList().names;
        for (const std::string& name : names) {
            WSupport::checkTextureCache(name, false);
        }
    }
}

bool WPreloadPlugins::takeOver(const std::string& listPath) {
    if (listPath.empty()) {
        return false;
    }
    writeList();
    PreloadList& list = preloadList();
    list.path = listPath;
    list.names.clear();
    for (const std::string& name : WSupport::split(WFile::getContentFile(listPath), '|')) {
        if (!name.empty() && !listed(name)) {
            list.names.push_back(name);
        }
    }
    return true;
}

void WPreloadPlugins::push_back(const std::string& name) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    if (name.empty() || name.find(writable) != std::string::npos || listed(name)) {
        return;
    }
    PreloadList& list = preloadList();
    list.names.push_back(name);
    if (list.path.empty() || list.writeDue) {
        return;
    }
    // A screen's build, or an effect's first show, loads many pictures in one frame: the list
    // is written once for all of them, at the start of the next frame.
    list.writeDue = true;
    engine::Director::getInstance()->getScheduler()->performInMainThread([] { writeList(); });
}

void WPreloadPlugins::flush() {
    writeList();
}

const std::vector<std::string>& WPreloadPlugins::names() {
    return preloadList().names;
}
