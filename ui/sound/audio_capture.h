#pragma once
// The sound system's recording input (Qt Multimedia's QAudioSource, PulseAudio on Linux) lives in
// a module of its own that the desk loads when the sound control first records: Qt Multimedia and
// the sound system's libraries cost start-up time and memory that most shows never use. This is
// the whole of what the desk and the module share; no Qt object crosses between them.

#include <QByteArray>
#include <QString>

#include <functional>

namespace corvela {

class AudioCapture {
public:
    using Recorded = std::function<void(const QByteArray& samples)>;
    using Failed = std::function<void(const QString& reason)>;

    virtual ~AudioCapture() = default;
    // Records unsigned 8-bit mono at the rate from the default input; false, with what went wrong
    // (empty: no input at all), when it cannot. The callbacks come on the thread that started it.
    virtual bool start(int sampleRate, QString& failure, Recorded recorded, Failed failed) = 0;
    virtual void stop() = 0;
};

// The module's one entry point: a new capture the caller owns.
using MakeAudioCapture = AudioCapture* (*)();
inline constexpr char kMakeAudioCaptureSymbol[] = "corvelaMakeAudioCapture";
inline constexpr char kSoundInputModuleName[] = "corvela-sound-input";

} // namespace corvela
