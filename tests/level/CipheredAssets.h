// CipheredAssets: the game's enciphering file access over a fresh asset folder and writable
// folder, installed as the process's file access while the test runs, so that maps are read
// exactly as the game reads them (plain, NAME.pack or DIGEST.pack).
//
//     CipheredAssets files;
//     files.assets.put("map/map1.txt.pack", files.packed("//MAP-MODE\nwidth:3\n"));
#pragma once

#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherFileUtils.h"
#include "tests/support/TempDir.h"

struct CipheredAssets {
    static constexpr const char* kKey = "plume.k4r";

    CipheredAssets() {
        AssetCipher::setKeyResources(kKey);
        auto files = std::make_unique<protection::CipherFileUtils>();
        files->setDefaultResourceRootPath(assets.path());
        files->setWritablePath(data.path());
        engine::FileUtils::setInstance(std::move(files));
    }
    ~CipheredAssets() { engine::FileUtils::setInstance(nullptr); }
    CipheredAssets(const CipheredAssets&) = delete;
    CipheredAssets& operator=(const CipheredAssets&) = delete;
    // `text` enciphered as a shipped file holds it.
    static std::string packed(const std::string& text) {
        const engine::Data bytes = AssetCipher::encipher(text, kKey);
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir assets;
    TempDir data;
};
