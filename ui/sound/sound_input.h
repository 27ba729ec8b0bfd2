#pragma once
// Where the sound control's samples come from: the sound system's default recording input
// (through the capture module, sound/audio_capture.h, loaded on first use), unsigned 8-bit mono.
// Tests put a source of their own in its place.

#include <QObject>

#include <functional>
#include <memory>

namespace corvela {

class SoundInput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts recording at the rate; false, with what went wrong, when it cannot.
    virtual bool start(int sampleRate, QString& failure) = 0;
    virtual void stop() = 0;

signals:
    void recorded(const QByteArray& samples);
    // Recording broke off after it had started.
    void failed(const QString& reason);
};

using SoundInputFactory = std::function<std::unique_ptr<SoundInput>()>;

std::unique_ptr<SoundInput> makeSoundInput();
// Replaces the sound system's input; an empty factory brings it back. Returns the previous one.
SoundInputFactory setSoundInputFactory(SoundInputFactory factory);

} // namespace corvela
