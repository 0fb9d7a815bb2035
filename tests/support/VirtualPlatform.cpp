/*
 * Stands in for the network, storage, secrets, dialogs and web views with plain memory that a test
 * can read and steer. Results that would come later are put on the virtual clock, so a callback
 * does not run inside the call that asked for it. Dialog presses are the exception: `press` calls
 * back directly. Sockets and web views write into records that the platform keeps, so a test can
 * still read them after the client has gone.
 */
#include "support/VirtualPlatform.h"

namespace slot::test {
namespace {

class VirtualSocket final : public Socket {
public:
    VirtualSocket(Clock& clock, VirtualSockets::Peer& peer) : peer_(peer), scope_(clock)
    {
        // Put on the clock because the caller has no socket yet while this constructor runs.
        scope_.after(0ms, peer.client.connected);
    }
    ~VirtualSocket() override { peer_.open = false; }

    void write(const QByteArray& bytes) override
    {
        // `onHeard` is given no bytes: it looks in `heard`, which grows with each write and is not
        // emptied here.
        peer_.heard += bytes;
        if (peer_.onHeard)
            scope_.after(0ms, peer_.onHeard);
    }

private:
    VirtualSockets::Peer& peer_;
    Scope scope_;
};

class VirtualWebView final : public WebView {
public:
    explicit VirtualWebView(VirtualWebViews::Page& page) : page_(page) {}
    ~VirtualWebView() override { page_.open = false; }

    void runJavaScript(const QString& script, const QUrl& origin) override
    {
        // Nothing is run; the script is only noted for the test to look at.
        page_.scripts.emplace_back(script, origin);
    }

private:
    VirtualWebViews::Page& page_;
};

} // namespace

Handle VirtualHttp::send(const HttpRequest& request, std::function<void(HttpResponse)> done)
{
    // The handler runs before `send` returns, and only the response waits for the delay. Without a
    // handler the answer is a default response with no delay.
    const Answer answer = serve ? serve(request) : Answer();
    return clock_.after(answer.delay, [done = std::move(done), response = answer.response] { done(response); });
}

std::unique_ptr<Socket> VirtualSockets::connect(const QString& host, int port, bool tls, Socket::Events events)
{
    // The socket keeps a reference to this peer, so `peers` has to be a list, whose elements stay
    // put as it grows.
    Peer& peer = peers.emplace_back(Peer{.host = host, .port = port, .tls = tls, .client = std::move(events)});
    // Emitted before the socket exists, so a listener can set `onHeard` in time for the first
    // write.
    accepted.emit(peer);
    return std::make_unique<VirtualSocket>(clock_, peer);
}

std::optional<QByteArray> VirtualStorage::appReadFile(const QString& fileName) const
{
    // With `readable` off the read fails, though appExistsFile still finds the file.
    return readable && appExistsFile(fileName) ? std::optional(files.at(fileName)) : std::nullopt;
}

bool VirtualStorage::appWriteFile(const QByteArray& data, const QString& fileName)
{
    if (writable)
        files[fileName] = data;
    return writable;
}

Handle VirtualSecrets::read(std::function<void(Reading)> done)
{
    // `readable` and `secret` are looked at when the clock fires, so a change made after the
    // request still counts.
    return clock_.after(0ms, [this, done] { done(readable ? Reading{.secret = secret} : Reading{.failed = true}); });
}

Handle VirtualSecrets::write(const QString& value, std::function<void(bool)> done)
{
    // The value is stored at once and the outcome told later. Writable without `keeps` reports
    // success and leaves the old secret.
    if (writable && keeps)
        secret = value;
    return clock_.after(0ms, [this, done] { done(writable); });
}

Handle VirtualDialogs::alert(const QString& title, const QString& message, const QStringList& buttons,
                             std::function<void(int)> pressed)
{
    return show({.title = title, .message = message, .buttons = buttons, .pressed = std::move(pressed)});
}

Handle VirtualDialogs::progress(const QString& title, const QString& message)
{
    return show({.title = title, .message = message});
}

Handle VirtualDialogs::textInput(const TextInput& input, std::function<void(const QString&)> changed)
{
    return show({.title = input.title,
                 .message = input.message,
                 .buttons = {"Cancel", "OK"},
                 .input = input,
                 .typed = std::move(changed)});
}

Handle VirtualDialogs::choice(const QString& title, const QStringList& items, std::function<void(int)> chosen)
{
    // The items become buttons, so `press` picks one by its text and hands over its index.
    return alert(title, {}, items, std::move(chosen));
}

const VirtualDialogs::Shown& VirtualDialogs::top() const
{
    if (!any())
        throw std::logic_error("no dialog is open");
    // Serials only grow, so the last key is the newest dialog.
    return open_.rbegin()->second;
}

std::vector<std::string> VirtualDialogs::texts() const
{
    std::vector<std::string> all;
    for (const auto& [serial, dialog] : open_)
        all.push_back((QStringList{dialog.title, dialog.message} + dialog.buttons).join('|').toStdString());
    return all;
}

void VirtualDialogs::press(const QString& button)
{
    // A copy, because the entry is erased before its callback is used.
    const Shown dialog = top();
    if (!dialog.buttons.contains(button))
        throw std::logic_error("no button " + button.toStdString() + " in " + texts().back());
    // Closed before the callback, so a dialog opened from there becomes the top one and is not
    // erased by mistake.
    open_.erase(std::prev(open_.end()));
    if (dialog.pressed)
        dialog.pressed(int(dialog.buttons.indexOf(button)));
}

Handle VirtualDialogs::show(Shown dialog)
{
    open_[++serial_] = std::move(dialog);
    // Erasing by serial does nothing if `press` has already closed the dialog, and cannot hit a
    // later one, which has a new serial.
    return Handle([this, serial = serial_] { open_.erase(serial); });
}

std::unique_ptr<WebView> VirtualWebViews::open(const QUrl& url, WebView::Events events)
{
    return std::make_unique<VirtualWebView>(pages.emplace_back(Page{.url = url, .client = std::move(events)}));
}

} // namespace slot::test
