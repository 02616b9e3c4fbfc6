// A benchmark that runs without a picture, particle file or skeleton it needs measures the error
// path and its log lines, not the game. MissingContent watches the log while it lives and fails
// the benchmark on the first such line; every other line still reaches stderr.
//
//     MissingContent missing;
//     for (auto _ : state) { ... }
//     missing.failOnAny(state);
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/base/Log.h"

class MissingContent {
  public:
    MissingContent()
        : _previous(engine::setLogSink([this](const std::string& line) {
              // The content loaders name what they could not read as "Error '<loader>': ...".
              if (line.rfind("Error '", 0) == 0) {
                  if (_count++ == 0) {
                      _first = line;
                  }
                  return;
              }
              std::fprintf(stderr, "%s\n", line.c_str());
          })) {}
    ~MissingContent() { engine::setLogSink(std::move(_previous)); }
    MissingContent(const MissingContent&) = delete;
    MissingContent& operator=(const MissingContent&) = delete;

    void failOnAny(benchmark::State& state) const {
        if (_count > 0) {
            const std::string what =
                "missing content (" + std::to_string(_count) + " lines), first: " + _first;
            state.SkipWithError(what.c_str());
        }
    }

  private:
    int _count = 0;
    std::string _first;
    engine::LogSink _previous;
};
