#pragma once

#include "core/Scope.h"
#include "platform/Platform.h"

#include <list>

// The platform with nothing behind it. Whatever "comes later" comes on the virtual clock, at the same millisecond.
namespace slot::test {

class VirtualHttp final : public Http {
public:
    struct Answer {
        HttpResponse response;
        Duration delay{};
    };

    explicit VirtualHttp(Clock& clock) : clock_(clock) {}

    Handle send(const HttpRequest& request, std::function<void(HttpResponse)> done) override;

    /// Sees each request as it is sent.
    std::function<Answer(const HttpRequest&)> serve;

private:
    Clock& clock_;
};

class VirtualSockets final : public Sockets {
public:
    /// The far end of one connection.
    struct Peer {
        QString host;
        int port;
        bool tls;
        QByteArray heard;
        Socket::Events client; ///< to be called only while `open`
        Callback onHeard;
        bool open = true; ///< the client has not hung up
    };

    explicit VirtualSockets(Clock& clock) : clock_(clock) {}

    std::unique_ptr<Socket> connect(const QString& host, int port, bool tls, Socket::Events events) override;

    std::list<Peer> peers;
    Signal<Peer&> accepted;

private:
    Clock& clock_;
};

class VirtualStorage final : public Storage {
public:
    bool appExistsFile(const QString& fileName) const override { return files.contains(fileName); }
    std::optional<QByteArray> appReadFile(const QString& fileName) const override;
    bool appWriteFile(const QByteArray& data, const QString& fileName) override;

    std::map<QString, QByteArray> files;
    bool readable = true;
    bool writable = true;
};

class VirtualSecrets final : public Secrets {
public:
    explicit VirtualSecrets(Clock& clock) : clock_(clock) {}

    Handle read(std::function<void(Reading)> done) override;
    Handle write(const QString& value, std::function<void(bool)> done) override;

    std::optional<QString> secret;
    bool readable = true;
    bool writable = true;
    bool keeps = true; ///< false: says that it took a write, and holds what it held

private:
    Clock& clock_;
};

class VirtualDialogs final : public Dialogs {
public:
    struct Shown {
        QString title;
        QString message;
        QStringList buttons; ///< none on a progress dialog; the items of a list
        std::function<void(int)> pressed;
        std::optional<TextInput> input;
        std::function<void(const QString&)> typed;
    };

    Handle alert(const QString& title, const QString& message, const QStringList& buttons,
                 std::function<void(int)> pressed) override;
    Handle progress(const QString& title, const QString& message) override;
    Handle textInput(const TextInput& input, std::function<void(const QString&)> changed) override;
    Handle choice(const QString& title, const QStringList& items, std::function<void(int)> chosen) override;

    bool any() const { return !open_.empty(); }
    const Shown& top() const;
    /// The open dialogs, the top one last, each as "title|message|button|button".
    std::vector<std::string> texts() const;
    /// Presses a button of the top dialog, or chooses an item of its list.
    void press(const QString& button);

private:
    Handle show(Shown dialog);

    std::map<int, Shown> open_;
    int serial_ = 0;
};

class VirtualWebViews final : public WebViews {
public:
    struct Page {
        QUrl url;
        WebView::Events client;
        std::vector<std::pair<QString, QUrl>> scripts; ///< each with the origin that it is meant for
        bool open = true;
    };

    std::unique_ptr<WebView> open(const QUrl& url, WebView::Events events) override;
    bool any() const { return !pages.empty() && pages.back().open; }

    std::list<Page> pages;
};

class VirtualAudio final : public Audio {
public:
    Handle play(Source newSource) override
    {
        source = std::move(newSource);
        return Handle([this] { source = nullptr; });
    }

    Source source;
};

class VirtualApp final : public App {
public:
    QString version() const override { return "9.8.7"; }
    std::optional<Device> device() const override { return model; }
    void keepAwake() override { awake = true; }
    void openUrl(const QString& url) override { urls.append(url); }
    void exit(int code) override { exitCode = code; }

    std::optional<Device> model = Device{"Bench 3", "Test 12"};
    bool awake = false;
    QStringList urls;
    std::optional<int> exitCode;
};

struct VirtualPlatform : Pinned {
    explicit VirtualPlatform(std::uint32_t seed = 1) : random(seed) {}

    VirtualClock clock;
    SeededRandom random;
    VirtualHttp http{clock};
    VirtualSockets sockets{clock};
    VirtualStorage storage;
    VirtualSecrets secrets{clock};
    VirtualDialogs dialogs;
    VirtualWebViews webViews;
    VirtualAudio audio;
    VirtualApp app;
    Platform platform{clock, random, http, sockets, storage, secrets, dialogs, webViews, audio, app};
};

} // namespace slot::test
