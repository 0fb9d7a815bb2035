/*
 * Builds the dialogs that the platform offers, each from the same parts. A function makes a Dialog
 * on the shared window, adds its widget and buttons, and returns the handle that opening it gives.
 * What the user does comes back through the callbacks, which are connected before the dialog
 * opens.
 */
#include "desktop/DesktopDialogs.h"

#include "desktop/Dialog.h"
#include "desktop/DialogLook.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace slot {
namespace {

/// For a wait of unknown length.
class BusyBar final : public QWidget {
public:
    BusyBar()
    {
        constexpr int barHeight = 20;
        constexpr std::chrono::milliseconds step(33);

        setFixedHeight(barHeight);
        shown_.start();
        // The tick only asks for a repaint. The position comes from the time elapsed, so late or
        // merged ticks do not slow the bar.
        startTimer(step);
    }

private:
    void timerEvent(QTimerEvent* /*event*/) override { update(); }

    void paintEvent(QPaintEvent* /*event*/) override
    {
        constexpr int roundTripMs = 2400;
        QPainter painter(this);
        // The fraction runs from 0 to just under 1 and starts over: after 3000 ms, 3000 % 2400 =
        // 600, which gives 0.25.
        look::paintBar(painter, rect(), double(shown_.elapsed() % roundTripMs) / roundTripMs);
    }

    QElapsedTimer shown_;
};

QLineEdit* numberField(const Dialogs::TextInput& input)
{
    auto* field = new QLineEdit(input.text);
    field->setObjectName(input.name);
    field->setPlaceholderText(input.prompt);
    // Lets in at most 32 digits. Empty text is valid too, so the field can be cleared.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,32}"), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAlignment(Qt::AlignCenter);
    // The first digit typed replaces the text that was given.
    field->selectAll();
    return field;
}

QListWidget* listOf(const QStringList& items)
{
    auto* list = new QListWidget;
    // An item made with the list as its parent adds itself to it, and the list owns it.
    for (const QString& item : items)
        (new QListWidgetItem(item, list))->setTextAlignment(Qt::AlignCenter);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // OK pressed without a choice thus gives item 0. An empty list has no such row, and its
    // current row stays -1.
    list->setCurrentRow(0);
    return list;
}

} // namespace

Handle DesktopDialogs::alert(const QString& title, const QString& message, const QStringList& buttons,
                             std::function<void(int)> pressed)
{
    auto* dialog = new Dialog(window_, title, message);
    dialog->addButtons(buttons, pressed);
    return dialog->open();
}

Handle DesktopDialogs::progress(const QString& title, const QString& message)
{
    auto* dialog = new Dialog(window_, title, message);
    dialog->add(new BusyBar);
    return dialog->open();
}

Handle DesktopDialogs::textInput(const TextInput& input, std::function<void(const QString&)> changed)
{
    auto* dialog = new Dialog(window_, input.title, input.message);
    QLineEdit* field = numberField(input);
    // This signal comes from the user's edits only, not from text set by the program. The caller
    // gets the text edit by edit; the buttons are given no callback.
    QObject::connect(field, &QLineEdit::textEdited, dialog,
                     [dialog, changed = std::move(changed)](const QString& text) {
                         if (dialog->isOpen())
                             changed(text);
                     });
    dialog->add(field);
    dialog->setFocusProxy(field);
    dialog->addButtons({"Cancel", "OK"}, {});
    return dialog->open();
}

Handle DesktopDialogs::choice(const QString& title, const QStringList& items, std::function<void(int)> chosen)
{
    auto* dialog = new Dialog(window_, title, {});
    QListWidget* list = listOf(items);
    dialog->add(list);
    dialog->setFocusProxy(list);
    // The row is read when the button is pressed, so moving through the list reports nothing.
    dialog->addButtons({"OK"}, [list, chosen = std::move(chosen)](int /*button*/) { chosen(list->currentRow()); });
    return dialog->open();
}

} // namespace slot
