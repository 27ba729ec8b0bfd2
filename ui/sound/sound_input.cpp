#include "sound/sound_input.h"

#include "sound/audio_capture.h"

#include <QCoreApplication>
#include <QLibrary>

#include <utility>

namespace corvela {

namespace {

// The capture module, loaded once on first use and kept for the rest of the run (Qt Multimedia is
// not made to be unloaded); empty with the reason when it cannot be loaded.
MakeAudioCapture loadCaptureModule(QString& failure)
{
    static MakeAudioCapture make = nullptr;
    static QString loadFailure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        QStringList folders{QCoreApplication::applicationDirPath() + "/" + CORVELA_INSTALLED_MODULES};
#ifdef CORVELA_BUILD_MODULES
        folders << CORVELA_BUILD_MODULES;
#endif
        for (const QString& folder : folders) {
            QLibrary module(folder + "/" + kSoundInputModuleName);
            if (!module.load()) {
                loadFailure += (loadFailure.isEmpty() ? "" : "\n") + module.errorString();
                continue;
            }
            make = reinterpret_cast<MakeAudioCapture>(module.resolve(kMakeAudioCaptureSymbol));
            loadFailure = make ? QString() : module.errorString();
            break;
        }
    }
    failure = loadFailure;
    return make;
}

class SystemSoundInput final : public SoundInput {
public:
    bool start(int sampleRate, QString& failure) override
    {
        if (!capture_) {
            const MakeAudioCapture make = loadCaptureModule(failure);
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
