#pragma once

#include "support/GameTest.h"

namespace slot::test {

/// A game whose bonus is followed to the millisecond.
class StoryTest : public GameTest {
protected:
    using Texts = std::vector<std::string>;
    using Numbers = std::vector<int>;

    /// Forgets the sounds so far, and counts their times from now.
    void startWatch()
    {
        heard.clear();
        began_ = clock.now();
    }

    /// The sounds since `startWatch`, each as "milliseconds class".
    Texts timedSounds() const
    {
        Texts sounds;
        for (const auto& [at, playback] : heard)
            sounds.push_back(std::to_string((at - began_).count()) + ' ' + playback.sound.className.toStdString());
        return sounds;
    }

    bool plays(const QString& soundClass) const { return context.mixer.playing().contains(soundClass); }

    /// The clip's frame after each of so many periods.
    Numbers film(const QString& path, int ticks, Duration period)
    {
        Numbers frames;
        for (int tick = 0; tick < ticks; ++tick) {
            advance(period);
            frames.push_back(frame(path));
        }
        return frames;
    }

    /// Which of the five clips `stem`0 to `stem`4 show.
    Numbers showing(const QString& stem)
    {
        Numbers shown;
        for (int index = 0; index < 5; ++index)
            if (shows(stem + QString::number(index)))
                shown.push_back(index);
        return shown;
    }

    // These give milliseconds.

    auto until(const std::function<bool()>& done) { return advanceUntil(done).count(); }
    auto untilOffered()
    {
        return until([this] { return !enabled().empty(); });
    }
    auto untilClosed()
    {
        return until([this] { return !find("game_bonus"); });
    }

    /// Once the win has been counted in.
    double finalCredit()
    {
        untilIdle();
        return std::stod(score("credit"));
    }

    /// Opens the game with a text of the server's own for the title of a refusal.
    void openWithRefusalTitle(const QString& name, const QString& title)
    {
        server.network = [title](ScriptedServer::Call& call) {
            if (call.method() == "getConfig")
                call.reply["languages"] = QJsonObject{{"default", QJsonObject{{"accessDenied", title}}}};
        };
        open(name);
    }

private:
    Duration began_{};
};

} // namespace slot::test
