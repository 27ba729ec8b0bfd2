// The module that records from the sound system; loaded by the desk's sound input on first use.

#include "sound/audio_capture.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <QObject>

#include <memory>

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

class SystemAudioCapture final : public AudioCapture {
public:
    bool start(int sampleRate, QString& failure, Recorded recorded, Failed failed) override
    {
        stop();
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
        context_ = std::make_unique<QObject>();
        QObject::connect(input_, &QIODevice::readyRead, context_.get(), [this, recorded] {
            if (input_)
                recorded(input_->readAll());
        });
        QObject::connect(source_.get(), &QAudioSource::stateChanged, context_.get(), [this, failed](QAudio::State state) {
            if (source_ && state == QAudio::StoppedState && source_->error() != QAudio::NoError)
                failed(errorName(source_->error()));
        });
        return true;
    }

    void stop() override
    {
        input_ = nullptr;
        context_.reset(); // no callback after this
        if (source_) {
            source_->stop();
            source_.reset();
        }
    }

    ~SystemAudioCapture() override { stop(); }

private:
    std::unique_ptr<QAudioSource> source_;
    QIODevice* input_ = nullptr;
    std::unique_ptr<QObject> context_;
};

} // namespace
} // namespace corvela

extern "C" Q_DECL_EXPORT corvela::AudioCapture* corvelaMakeAudioCapture()
{
    return new corvela::SystemAudioCapture();
}
