#include "game/libs/WPreloadPlugins.h"

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "game/libs/WFile.h"
#include "game/libs/WSupport.h"

namespace {

struct PreloadList {
    std::vector<std::string> names;
    std::string path;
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

}  // namespace

void WPreloadPlugins::preloadWithFile(const std::string& listPath) {
    if (listPath.empty()) {
        return;
    }
    PreloadList& list = preloadList();
    list.path = listPath;
    list.names.clear();
    for (const std::string& name : WSupport::split(WFile::getContentFile(listPath), '|')) {
        if (!name.empty() && !listed(name)) {
            list.names.push_back(name);
        }
    }
    const std::vector<std::string> names = list.names;
    for (const std::string& name : names) {
        WSupport::checkTextureCache(name, false);
    }
}

void WPreloadPlugins::push_back(const std::string& name) {
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    if (name.empty() || name.find(writable) != std::string::npos || listed(name)) {
        return;
    }
    PreloadList& list = preloadList();
    list.names.push_back(name);
    if (list.path.empty()) {
        return;
    }
    std::string text;
    for (const std::string& listedName : list.names) {
        text += listedName + "|";
    }
    WFile::setContentFile(list.path, text);
}

const std::vector<std::string>& WPreloadPlugins::names() {
    return preloadList().names;
}
