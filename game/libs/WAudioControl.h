// WAudioControl: the one place the game plays music and sound effects through.
//
// It hides which of the engine's two players is in use (the simple player, or the per-sound
// player with ids, volumes and finish callbacks), keeps the music and effect volumes, ignores a
// request for the track already playing, and remembers looping effects so that they can be
// stopped by file name.
//
//     auto* audio = WAudioControl::getInstance();
//     audio->playBackgroundMusic("sound/music_game.mp3", true, nullptr);
//     audio->playEffectSound("sound/snd_warning.mp3", true, nullptr);   // loops
//     audio->stopEffectSound("sound/snd_warning.mp3");
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace libs {

// One playing sound.
struct AudioInfo {
    std::string name;
    int id = -1;
    bool loop = false;
};

}  // namespace libs

class WAudioControl {
  public:
    using FinishCallback = std::function<void()>;

    static WAudioControl* getInstance();
    WAudioControl(const WAudioControl&) = delete;
    WAudioControl& operator=(const WAudioControl&) = delete;

    void playBackgroundMusic(const std::string& name, bool loop, const FinishCallback& callback);
    void playEffectSound(const std::string& name, bool loop, const FinishCallback& callback);
    // Stops every looping instance of the sound.
    void stopEffectSound(const std::string& name);
    void stopAll();
    void pauseAll();
    void resumeAll();

    void setVolumeBackground(float volume);
    void setVolumeEffect(float volume);
    float getVolumeBackground() const { return _volumeBackground; }
    float getVolumeEffect() const { return _volumeEffect; }

    // Both stop everything first.
    void enableAudio(bool enable);
    void enableNewEngine(bool enable);
    bool getEnable() const { return _enable; }
    bool getNewEngine() const { return _newEngine; }

    void preloadBackgroundMusic(const std::string& name);
    void preloadEffect(const std::string& name);
    // Per-sound player only.
    void setLoopSound(const std::string& name, bool loop);
    // Seconds, or -1 when no recorded sound has the name (always -1 on the simple player).
    float getDurationSound(const std::string& name);

    // The id of the latest looping effect of that name, else the music's, else -1.
    int _getAudioId(const std::string& name) const;

    const libs::AudioInfo& getMusic() const { return _music; }
    const std::vector<libs::AudioInfo>& getLoopingEffects() const { return _loopingEffects; }

  private:
    WAudioControl();
    void _stopSound(int id);

    float _volumeBackground = 1.0f;
    float _volumeEffect = 1.0f;
    bool _newEngine = false;
    bool _enable = true;
    libs::AudioInfo _music;
    std::vector<libs::AudioInfo> _loopingEffects;
};
