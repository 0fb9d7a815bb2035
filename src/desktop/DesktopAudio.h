#pragma once

#include "core/Signal.h"
#include "platform/Audio.h"

#include <QAudioSink>
#include <QIODevice>
#include <QTimer>

#include <memory>

namespace slot {

/// The default output device, open only while there is something to play.
class DesktopAudio final : public Audio {
public:
    /// Whether Qt's message only says that there is no sound server, which `silent` tells as well.
    static bool isWithoutServer(const QString& text);

    DesktopAudio();

    Handle play(Source source) override;

    /// Once, when a sound finds no device to play on.
    Signal<> silent;

private:
    /// The endless stream that the sink reads: the sum of the sources.
    class Feed final : public QIODevice {
    public:
        Feed() { open(ReadOnly | Unbuffered); }
        bool isSequential() const override { return true; }

        Signal<std::span<std::int16_t>> wanted;

    private:
        qint64 readData(char* data, qint64 room) override;
        qint64 writeData(const char* /*data*/, qint64 /*size*/) override { return -1; }
    };

    void openSink();

    Feed feed_;
    std::unique_ptr<QAudioSink> sink_;
    QTimer closing_;
    int sources_ = 0;
    bool toldSilent_ = false;
};

} // namespace slot
