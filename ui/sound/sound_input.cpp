#include "sound/sound_input.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

#include <utility>

namespace corvela {

namespace {

constexpr int kBufferBytes = 2048; // about two analysis blocks: beats reach the light quickly

QString errorName(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return "OpenError";
    case QAudio::IOError:
        return "IOError";
    case QAudio::UnderrunError:
        return "UnderrunError";
    case QAudio::FatalError:
        return "FatalError";
    case QAudio::NoError:
        break;
    }
    return "NoError";
}

class SystemSoundInput final : public SoundInput {
public:
    bool start(int sampleRate, QString& failure) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            failure.clear(); // no device at all
            return false;
        }
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::UInt8);
        source_ = std::make_unique<QAudioSource>(device, format);
        source_->setBufferSize(kBufferBytes);
        input_ = source_->start();
        if (input_ == nullptr || source_->error() != QAudio::NoError) {
            failure = device.description() + ": " + errorName(source_->error());
            source_.reset();
            input_ = nullptr;
            return false;
        }
        connect(input_, &QIODevice::readyRead, this, [this] {
            if (input_)
                emit recorded(input_->readAll());
        });
        connect(source_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            if (source_ && state == QAudio::StoppedState && source_->error() != QAudio::NoError)
                emit failed(errorName(source_->error()));
        });
        return true;
    }

    void stop() override
    {
        input_ = nullptr;
        if (source_) {
            source_->disconnect(this);
            source_->stop();
            source_.reset();
        }
    }

    ~SystemSoundInput() override { stop(); }

private:
    std::unique_ptr<QAudioSource> source_;
    QIODevice* input_ = nullptr;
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
