// Small files the view tests write for themselves: text fixtures and flat-coloured pictures,
// in a fresh temporary folder per test.
#pragma once

#include <filesystem>
#include <string>

namespace tessaro::testing {

class UiFiles {
  public:
    UiFiles();
    ~UiFiles();
    UiFiles(const UiFiles&) = delete;
    UiFiles& operator=(const UiFiles&) = delete;

    // Full path of `name` in the folder.
    std::string path(const std::string& name) const;
    std::string write(const std::string& name, const std::string& text) const;
    std::string writePicture(const std::string& name, int width, int height) const;

  private:
    std::filesystem::path _dir;
};

}  // namespace tessaro::testing
