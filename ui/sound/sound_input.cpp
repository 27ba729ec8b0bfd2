/*
 * Supplies the sound control's recording input. makeSoundInput returns a test factory's input when
 * one is set, otherwise a SystemSoundInput. That input loads the capture module's maker on its
 * first start and keeps the capture for later starts. Recorded blocks and later failures come back
 * through the capture's callbacks as the recorded and failed signals.
 */
#include "sound/sound_input.h"

#include "app/modules.h"
#include "sound/audio_capture.h"


#include <utility>

namespace corvela {

namespace {

MakeAudioCapture loadCaptureModule(QString& failure)
{
    std::string reason;
    const auto make = reinterpret_cast<MakeAudioCapture>(moduleEntry(kSoundInputModuleName, kMakeAudioCaptureSymbol, reason));
    failure = QString::fromStdString(reason);
    return make;
}

class SystemSoundInput final : public SoundInput {
public:
    bool start(int sampleRate, QString& failure) override
    {
        if (!capture_) {
            const MakeAudioCapture make = loadCaptureModule(failure);
            // Without the module, start fails with the loader's reason, and a later start tries to
            // load it again.
            if (!make)
                return false;
            capture_.reset(make());
        }
        return capture_->start(sampleRate, failure,
            [this](const QByteArray& samples) { emit recorded(samples); },
            [this](const QString& reason) { emit failed(reason); });
    }

    void stop() override
    {
        if (capture_)
            capture_->stop();
    }

    ~SystemSoundInput() override { stop(); }

private:
    std::unique_ptr<AudioCapture> capture_;
};

SoundInputFactory& factory()
{
    // A function-local static, made on first use, holds the replacement; while it is empty, the
    // sound system's input is used.
    static SoundInputFactory replaced;
    return replaced;
}

} // namespace

std::unique_ptr<SoundInput> makeSoundInput()
{
    if (factory())
        return factory()();
    return std::make_unique<SystemSoundInput>();
}

SoundInputFactory setSoundInputFactory(SoundInputFactory replacement)
{
    return std::exchange(factory(), std::move(replacement));
}

} // namespace corvela
