#include "app/desktop/DesktopShell.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/MixerLibrary.h"
#include "engine/platform/network/CurlLibrary.h"
#include "engine/platform/network/Downloader.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/WindowPath.h"

namespace tessaro::desktop {
DesktopShell::DesktopShell(DesktopOptions options)
    : _options(std::move(options)), _startup(_options.verbose) {
#if defined(__GLIBC__)
    // Decoded pictures of a megabyte come and go with the screens. glibc would raise its mmap
    // threshold after the first such free and serve the next ones from the heap, which never
    // shrinks back: a fixed threshold keeps them mapped, and their pages go back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // Settings given on the command line win over the environment, as the environment wins
    // over the compiled-in defaults.
    if (!_options.assets.empty()) {
        setenv("TESSARO_ASSETS", _options.assets.c_str(), 1);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(_options.assets);
    }
    if (!_options.data.empty()) {
        setenv("TESSARO_DATA_DIR", _options.data.c_str(), 1);
        engine::FileUtils::getInstance()->setWritablePath(_options.data);
    }
    if (_options.seed) {
        engine::setRandomSeed(*_options.seed);
    }
    engine::setLogDetails(_options.verbose);
    // Nobody hears a headless run: the dummy driver keeps the mixer's timing without asking
    // the machine for a sound card (and printing its complaints), unless the user chose one.
    if (_options.headless) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    ScriptRunner::Environment environment;
    environment.screenshotDir = _options.screenshotDir;
    environment.background = [this] { _pump.enterBackground(); };
    environment.foreground = [this] { _pump.enterForeground(); };
    _script = std::make_unique<ScriptRunner>(std::move(environment));
    _meter.addTo(*_script);
    // What F11 does, for scripts: full screen and back (nothing without a window).
    _script->addCommand("fullscreen", {}, [this](ScriptRunner::Step&) {
        if (_window) {
            toggleFullscreen();
        }
        return ScriptRunner::Status::Done;
    });
}

DesktopShell::~DesktopShell() {
    engine::Director::getInstance()->getScheduler()->setWakeHook(nullptr);
    engine::Director::getInstance()->setInputPump(nullptr);
    _pump.closeControllers();
    SDL_Quit();
}

bool DesktopShell::openOutput() {
    auto* director = engine::Director::getInstance();
    if (_options.headless) {
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "kelm-tessaro: SDL: %s\n", SDL_GetError());
            return false;
        }
        director->setFrameSize(static_cast<float>(_options.windowWidth),
                               static_cast<float>(_options.windowHeight));
        director->setRenderer(std::make_unique<engine::OffscreenRenderer>());
        // Nobody sees a headless frame: drawing only for `shot` keeps scripted runs fast.
        director->setDrawsOnlyForScreenshots(true);
        return true;
    }
    // The game takes no typed text, so X's table of compose sequences (thousands of lines that
    // libX11 parses when SDL opens its input method, about 12 ms) would never be used: an empty
    // one stands in, unless the player named a table of their own.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // Game controllers join once the first frame is shown (finishStartup): looking for them
    // reads the system's device lists, and no one presses a button before the first frame.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "kelm-tessaro: no display (%s); try --headless\n", SDL_GetError());
        return false;
    }
    // The window the player left last time, unless the command line asks for another: that
    // one is for this run only, and what is kept stays as the player left it.
    _memory = std::make_unique<WindowMemory>(engine::FileUtils::getInstance()->getWritablePath() +
                                             WindowMemory::kFileName);
    const WindowPlacement first{_options.windowWidth, _options.windowHeight, false};
    const std::optional<WindowPlacement> remembered = _memory->load();
    _remembered = remembered.value_or(first);
    // A damaged file gives way to the size the window opens at, so it is not reported again.
    _kept = remembered.has_value() || !_memory->exists();
    const WindowPlacement asked = _options.windowChosen ? first : _remembered;
    _placement = onScreen(asked);
    engine::OpenedWindow opened = engine::openWindow(
        kWindowTitle, _placement.width, _placement.height,
        engine::windowPathNamed(_options.renderer).value_or(engine::WindowPath::Automatic));
    if (!opened.renderer) {
        std::fprintf(stderr, "kelm-tessaro: could not open a window; try --headless\n");
        return false;
    }
    _window = opened.window;
    if (_placement.fullscreen) {
        _window->toggleFullscreen();
    }
    _pump.setPixelsPerPoint(_window->pixelsPerPoint());
    keepPlacement();
    if (_options.verbose) {
        std::printf("Window: %dx%d, %s\n", _placement.width, _placement.height,
                    _placement.fullscreen ? "full screen" : "windowed");
    }
    if (_placement.width != asked.width || _placement.height != asked.height) {
        // The screens are laid out once, at launch, for the frame asked for; the window
        // shown at its shrunk size letterboxes it as after any resize.
        const float scale = _window->pixelsPerPoint();
        director->setFrameSize(static_cast<float>(asked.width) * scale,
                               static_cast<float>(asked.height) * scale);
        _frameAfterLaunch = true;
    }
    director->setRenderer(std::move(opened.renderer));
    _startup.step("window open");
    return true;
}

int DesktopShell::run(engine::Application& application) {
    if (!_options.script.empty()) {
        std::string error;
        if (!_script->loadFile(_options.script, error)) {
            std::fprintf(stderr, "kelm-tessaro: %s\n", error.c_str());
            return 1;
        }
    }
    if (!openOutput()) {
        return 1;
    }
    _pump.setApplication(&application);
    _pump.setHooks({.quit = [this] { _quit = true; },
                    .toggleFullscreen =
                        [this] {
                            if (_window) {
                                toggleFullscreen();
                            }
                        },
                    .resized =
                        [this] {
                            if (_window) {
                                _window->refreshFrameSize();
                                _pump.setPixelsPerPoint(_window->pixelsPerPoint());
                                keepPlacement();
                            }
                        },
                    .exposed =
                        [this] {
                            if (_window) {
                                _window->exposed();
                            }
                        },
                    .renderReset =
                        [this](bool deviceLost) {
                            if (_window) {
                                _window->renderReset(deviceLost);
                                _pump.setPixelsPerPoint(_window->pixelsPerPoint());
                            }
                        }});
    auto* director = engine::Director::getInstance();
    if (_window) {
        _watch = std::make_unique<engine::WindowSystemWatch>(_window->sdlWindow());
    }
    director->setInputPump([this, director] {
        // A turn that runs several steps (after a planned sleep, or a stall) reads the window's
        // input in its last: what came in while it slept is read as the steps due run out.
        if (director->isLastStepOfTurn()) {
            pollWindow();
        }
        // The script runs in every step, so a scripted run plays the same game however the
        // loop slept.
        if (!_options.script.empty()) {
            engine::FrameNotes::Timer scripted(director->frameNotes(), "script", "");
            _script->tick(director->getDeltaTime());
        }
    });
    // A task handed over by the sound or download threads ends a planned sleep.
    director->getScheduler()->setWakeHook([this] { _sleep.wake(); });
    if (!application.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "kelm-tessaro: the game did not start\n");
        return 1;
    }
    _startup.step("game launched");
    if (std::exchange(_frameAfterLaunch, false)) {
        _window->refreshFrameSize();
    }
    if (_ready) {
        _ready();
    }
    loop();
    if (_options.verbose) {
        std::printf("Worst frame: %.2f ms\n", _meter.worstOfRun() * 1000);
        std::fflush(stdout);
    }
    int code = _options.script.empty() ? 0 : _script->exitCode();
    director->getScheduler()->setWakeHook(nullptr);
    director->reset();
    director->setRenderer(nullptr);
    return code;
}

void DesktopShell::pollWindow() {
    if (!_watch) {
        _pump.pollAll();
        return;
    }
    // A frame drawn, or the window moved or resized by the shell, spoke to the window system
    // since the last poll.
    const auto drawn = engine::Director::getInstance()->getDrawnFrames();
    _pump.pollAll(*_watch, drawn != _drawnAtPoll || std::exchange(_windowTouched, false));
    _drawnAtPoll = drawn;
}

void DesktopShell::finishStartup() {
    _started = true;
    // What the start-up left for later is not there yet when the first frame is shown: the
    // sound library and device come with the first sound, the network library with the first
    // download.
    std::string waiting;
    if (!engine::MixerLibrary::isLoaded()) {
        waiting = "sound library not loaded";
    } else if (!engine::AudioDevice::getInstance().isOpen()) {
        waiting = "sound device not open";
    }
    if (!engine::network::CurlLibrary::isLoaded(engine::network::DownloaderHints{}.libraryName)) {
        waiting += std::string(waiting.empty() ? "" : ", ") + "network library not loaded";
    }
    _startup.step("first frame shown", waiting);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "kelm-tessaro: no game controllers (%s)\n", SDL_GetError());
        return;
    }
    _startup.step("game controllers ready");
}

void DesktopShell::toggleFullscreen() {
    _windowTouched = true;
    _window->toggleFullscreen();
    SDL_Window* window = _window->sdlWindow();
    // Back from full screen, the window gets the size it had (not every window system
    // restores it by itself).
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        SDL_SetWindowSize(window, _placement.width, _placement.height);
    }
    keepPlacement();
}

WindowPlacement DesktopShell::onScreen(const WindowPlacement& asked) const {
    // SDL's dummy and offscreen screens are smaller than the first window and show nothing:
    // never shrunk.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_Rect usable{};
    if (driver == "dummy" || driver == "offscreen" || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return asked;
    }
    const WindowPlacement fitted = asked.fittedInto(usable.w, usable.h);
    if (fitted != asked) {
        engine::log("Window: %dx%d does not fit the screen (%dx%d); it opens at %dx%d", asked.width,
                    asked.height, usable.w, usable.h, fitted.width, fitted.height);
    }
    return fitted;
}

void DesktopShell::keepPlacement() {
    SDL_Window* window = _window ? _window->sdlWindow() : nullptr;
    if (!window) {
        return;
    }
    WindowPlacement now = _placement;
    now.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Full screen the window takes the screen's size; the size kept is the window's own.
    if (!now.fullscreen) {
        SDL_GetWindowSize(window, &now.width, &now.height);
    }
    // Only what the player changed (a resize, full screen) is kept for the next run.
    WindowPlacement remembered = _remembered;
    if (now.fullscreen != _placement.fullscreen) {
        remembered.fullscreen = now.fullscreen;
    }
    if (!now.fullscreen && (now.width != _placement.width || now.height != _placement.height)) {
        remembered.width = now.width;
        remembered.height = now.height;
    }
    _placement = now;
    if (remembered != _remembered || !_kept) {
        _remembered = remembered;
        _kept = _memory->save(remembered);
    }
}

void DesktopShell::loop() {
    auto* director = engine::Director::getInstance();
    engine::FrameNotes& notes = director->frameNotes();
    // Kept for every run: the mark lines count what play decoded, the verbose log says more.
    notes.setRecording(true);
    double planned = 0;  // the sleep since the last turn, which is no stall
    while (!_quit && !(!_options.script.empty() && _script->isFinished())) {
        auto drawnBefore = director->getDrawnFrames();
        auto started = std::chrono::steady_clock::now();
        // The thread's clock is a system call, not a read of shared memory: only a verbose run,
        // which reports a slow frame's processor time, pays it every frame.
        const double cpuStarted = _options.verbose ? FrameMeter::threadCpuSeconds() : 0;
        notes.clear();
        if (_options.fixedStep) {
            director->advance(engine::Director::kFrameStep);
        } else {
            director->mainLoop(planned);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const bool drew = director->getDrawnFrames() != drawnBefore;
        _meter.frameDone(seconds, drew, notes.decodeCount());
        if (_options.verbose && seconds > kSlowFrameSeconds) {
            std::printf("Slow frame %llu: %.1f ms (%.1f on the cpu)%s, %s\n",
                        director->getTotalFrames(), seconds * 1000,
                        (FrameMeter::threadCpuSeconds() - cpuStarted) * 1000,
                        drew ? "" : " (not drawn)", notes.summary().c_str());
        }
        if (drew && !_started && _window) {
            finishStartup();
        }
        if (_options.fixedStep) {
            continue;
        }
        planned = sleepUntilNextChange();
    }
}

int DesktopShell::framesToNextChange() const {
    auto* director = engine::Director::getInstance();
    // Without a connection to watch, input could not end the sleep; a controller's presses
    // come through no socket at all: then the loop wakes for every step, as it always did.
    if ((_window && !(_watch && _watch->canTell())) || _pump.hasControllers()) {
        return 1;
    }
    int steps = director->stepsToNextChange();
    if (!_options.script.empty()) {
        steps = std::min(steps, engine::Director::stepsForQuiet(_script->quietSeconds()));
    }
    return std::min(director->framesForSteps(steps), kLongestSleepFrames);
}

double DesktopShell::sleepUntilNextChange() {
    auto* director = engine::Director::getInstance();
    const int frames = framesToNextChange();
    const double planned = director->secondsToNextStep() + (frames - 1) / 60.0;
    const auto due = director->frameDueAt(frames);
    const int socket = _watch ? _watch->socket() : -1;
    if (_sleep.until(due, socket)) {
        // Input (or a task) came first. The game reads it only in a step, so the next step
        // due from now runs it; the steps due before it run first, back to back.
        const auto next = director->frameDueAt(1);
        if (std::chrono::steady_clock::now() < next) {
            std::this_thread::sleep_until(next);
        }
    }
    if (frames >= kFullLookFrames) {
        // What SDL does on a timer with the window system (a focus change it holds back, the
        // screen saver) is looked at after each long sleep, not six polls later.
        _windowTouched = true;
    }
    return planned;
}

}  // namespace tessaro::desktop
