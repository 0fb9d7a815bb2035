/*
 * Builds a card out of rows of text, added widgets and buttons, and paints the card and its veil
 * behind them. open() hands the dialog to the window and returns a handle; a button click and the
 * dropping of that handle both end in dismiss(), which takes the dialog off the window. Rows are
 * appended in the order of the calls, so a widget has to be added before the buttons to stand
 * above them.
 */
#include "desktop/Dialog.h"

#include "desktop/DialogLook.h"
#include "desktop/Window.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtMath>

namespace slot {
namespace {

constexpr int cardWidth = 460;
constexpr QMargins cardPadding(32, 40, 32, 26);
constexpr int textWidth = cardWidth - cardPadding.left() - cardPadding.right();
constexpr int windowMargin = 12;
constexpr int gap = 14;
constexpr QSize buttonSize(150, 44);
constexpr qsizetype longestTitle = 100;
constexpr qsizetype longestMessage = 4000;

/// Centred plain text that breaks even inside a word, and scrolls when the window is too low for it.
class Paragraph final : public QTextEdit {
public:
    Paragraph(const QString& name, const QString& text, qsizetype longest, const QFont& font)
    {
        setObjectName(name);
        setReadOnly(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setFocusPolicy(Qt::NoFocus);
        setContextMenuPolicy(Qt::NoContextMenu);
        setFrameShape(NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Maximum makes sizeHint() the tallest this gets, while a low window may squeeze it down
        // to minimumSizeHint().
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        setFont(font);
        viewport()->unsetCursor();

        QTextOption centred(Qt::AlignHCenter);
        centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document()->setDefaultTextOption(centred);
        document()->setDocumentMargin(0);
        // Counted in UTF-16 units: a title of 130 keeps its first 100 and gains the ellipsis, one
        // of exactly 100 stays whole.
        setPlainText(text.size() > longest ? text.left(longest) + "…" : text);

        // On a copy, as the editor holds its own document to its present width.
        const std::unique_ptr<QTextDocument> measured(document()->clone());
        measured->setDocumentMargin(0);
        measured->setTextWidth(textWidth);
        // Rounded up, since a height short by a fraction of a pixel could make the text scroll.
        whole_ = {textWidth, qCeil(measured->size().height())};
    }

    QSize sizeHint() const override { return whole_; }
    QSize minimumSizeHint() const override { return {0, std::min(whole_.height(), 2 * fontMetrics().lineSpacing())}; }

private:
    QSize whole_;
};

} // namespace

Dialog::Dialog(Window& window, const QString& title, const QString& message)
    : QWidget(&window), window_(window), card_(new QWidget(this)), rows_(new QVBoxLayout(card_))
{
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(look::styleSheet());
    card_->setFixedWidth(cardWidth);
    rows_->setContentsMargins(cardPadding);
    rows_->setSpacing(gap);

    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(windowMargin, windowMargin, windowMargin, windowMargin);
    centre->addWidget(card_, 0, Qt::AlignCenter);

    if (!title.isEmpty())
        add(new Paragraph("title", title, longestTitle, look::titleFont()));
    if (!message.isEmpty())
        add(new Paragraph("message", message, longestMessage, look::messageFont()));
}

void Dialog::add(QWidget* widget)
{
    rows_->addWidget(widget);
}

void Dialog::addButtons(const QStringList& labels, const std::function<void(int)>& pressed)
{
    auto* row = new QHBoxLayout;
    rows_->addSpacing(gap / 2);
    rows_->addLayout(row);
    row->addStretch();
    for (int index = 0; index < labels.size(); ++index) {
        // A single & would vanish and mark the next letter as a shortcut; doubled, it is shown as
        // one.
        auto* button = new QPushButton(QString(labels[index]).replace('&', "&&"));
        // Matched by a selector of the style sheet, so it is set before the button is first
        // styled.
        button->setProperty("highlighted", index == labels.size() - 1);
        button->setMinimumSize(buttonSize);
        button->setFocusPolicy(Qt::TabFocus);
        // The button lives on after dismiss() until its deferred deletion, so a further click can
        // still arrive; open_ turns it away. As dismissing comes first, the callback finds this
        // dialog closed.
        connect(button, &QPushButton::clicked, this, [this, pressed, index] {
            if (!open_)
                return;
            dismiss();
            if (pressed)
                pressed(index);
        });
        row->addWidget(button);
        buttons_.append(button);
    }
    row->addStretch();
}

Handle Dialog::open()
{
    open_ = true;
    window_.add(*this, Window::Level::dialog);
    // The handle may outlast the dialog; the QPointer is then null and dropping the handle does
    // nothing.
    return Handle([dialog = QPointer(this)] {
        if (dialog)
            dialog->dismiss();
    });
}

void Dialog::dismiss()
{
    if (!std::exchange(open_, false))
        return;
    window_.remove(*this);
    // Not a plain delete: the call may come from the clicked signal of a button that is a child of
    // this dialog.
    deleteLater();
}

void Dialog::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    look::paintDialog(painter, rect(), card_->geometry());
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    // A held Enter repeats, and must not run on through one dialog into the next.
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || event->isAutoRepeat())
        return;
    // Enter never picks the answer to a question; it only acknowledges, or confirms what was typed or chosen.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
        focused->click();
    else if (buttons_.size() == 1 || focusProxy())
        buttons_.last()->click();
}

} // namespace slot
