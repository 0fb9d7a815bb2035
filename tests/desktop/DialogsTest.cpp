/*
 * Drives dialogs with simulated keys and clicks sent to their window, then checks what the
 * callbacks report and whether the window is still covered. A dialog goes away when its Handle is
 * dropped, so the tests hold one for as long as they need the dialog. Layout is checked with texts
 * far too large for the window.
 */
#include "desktop/DesktopDialogs.h"
#include "desktop/Waiting.h"
#include "desktop/Window.h"

#include <QPushButton>
#include <QTextEdit>

namespace slot {
namespace {

/// Input goes in through the window, so that stacking and focus decide who gets it.
class DialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        // Without an active window the keys would have no focused widget to go to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QRect placeOf(const QWidget& widget) { return {widget.mapTo(&window, QPoint()), widget.size()}; }

    // Takes the position of the first button with this label, but sends the click to the window
    // there. A button under another dialog is thus found and still not pressed.
    void click(const QString& label)
    {
        settle();
        for (const QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == label)
                return QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, placeOf(*button).center());
        ADD_FAILURE() << "no button " << label.toStdString();
    }

    void type(std::initializer_list<Qt::Key> keys)
    {
        for (const Qt::Key key : keys)
            QTest::keyClick(window.windowHandle(), key);
    }

    // Looks near the corner, where the bare window has no child and a dialog's cover does.
    bool covered() { return window.childAt(1, 1) != nullptr; }

    Window window;
    DesktopDialogs dialogs{window};
};

TEST_F(DialogsTest, AnAlertClosesOnlyByAButtonAndBeforeItsCallback)
{
    std::vector<int> pressed;
    Handle alert;
    // The handle is declared beforehand so that the callback can drop it, which removes the alert
    // while its own button press is still being handled.
    alert = dialogs.alert("Выйти?", "", {"НЕТ", "ДА"}, [&](int button) {
        EXPECT_FALSE(covered());
        alert.reset();
        pressed.push_back(button);
    });
    // With two buttons no key may choose one, and the click at (5, 5) hits only the cover.
    type({Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space});
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(covered());

    click("ДА");
    EXPECT_THAT(pressed, testing::ElementsAre(1));
    settle();
    // Hiding the alert is not enough: its widgets must be gone from the window too.
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
}

TEST_F(DialogsTest, TheNewestBlocksThoseBelowUntilItIsDropped)
{
    int presses = 0;
    const Handle alert = dialogs.alert("Ошибка!", "", {"OK"}, [&](int) { ++presses; });
    Handle progress = dialogs.progress("Подождите", "");
    // The alert's button is found, but the progress dialog above it takes the click. Tab then
    // tries to move the focus down to it.
    click("OK");
    type({Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return});
    EXPECT_EQ(presses, 0);

    // The focus must return to the alert, whose only button Return does press.
    progress.reset();
    type({Qt::Key_Return});
    EXPECT_EQ(presses, 1);
}

TEST_F(DialogsTest, AnyTextIsPlainAndLeavesTheButtonInsideTheWindow)
{
    const QString markup = "<b>a</b> &amp; <img src=x>";
    // Markup must show as typed, a million letters offer no place to break a line, and 500 lines
    // are taller than the window.
    for (const QString& text : {markup, QString(1'000'000, 'W'), QString("строка\n").repeated(500)}) {
        const Handle alert = dialogs.alert(text, text, {"OK"}, {});
        for (const QSize size : {QSize(868, 584), window.minimumSize()}) {
            window.resize(size);
            settle();
            const QRect button = placeOf(*window.findChild<QPushButton*>());
            EXPECT_TRUE(QRect({}, size).contains(button));
            // Two pixels allow for the halves lost in whole-number division.
            EXPECT_NEAR(button.center().x(), size.width() / 2, 2);
        }
        const auto* message = window.findChild<QTextEdit*>("message");
        EXPECT_EQ(message->toPlainText().left(100), text.left(100));
        // No line may run past the visible width.
        EXPECT_LE(message->document()->size().width(), message->width());
    }
}

TEST_F(DialogsTest, ATextOfSeveralLinesShowsWhole)
{
    const Handle progress = dialogs.progress(QString("Ждите ").repeated(6), QString("Нет связи. ").repeated(9));
    settle();
    // Equal heights mean that nothing has to be scrolled and no empty space is left.
    for (const QTextEdit* text : window.findChildren<QTextEdit*>())
        EXPECT_EQ(qCeil(text->document()->size().height()), text->height());
}

TEST_F(DialogsTest, TextInputReportsEachChangeAndItsButtonsOnlyCloseIt)
{
    for (const QString button : {"Cancel", "OK"}) {
        QStringList changes;
        const Handle input = dialogs.textInput({.text = "100"}, [&](const QString& text) { changes += text; });
        // The first key replaces the given "100", giving "2". X and Escape change nothing, 5 gives
        // "25" and Backspace "2" again.
        type({Qt::Key_2, Qt::Key_X, Qt::Key_Escape, Qt::Key_5, Qt::Key_Backspace});
        click(button);
        // Still three reports after the click, whichever button it was.
        EXPECT_EQ(changes, QStringList({"2", "25", "2"}));
        EXPECT_FALSE(covered());
    }
}

TEST_F(DialogsTest, ChoiceStartsOnItsFirstItem)
{
    std::vector<int> chosen;
    // End moves to the last item, 2. Escape neither closes the list nor moves from item 0.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Escape}) {
        const Handle choice = dialogs.choice("Код", {"+7", "+38", "+37"}, [&](int item) { chosen.push_back(item); });
        type({key});
        click("OK");
    }
    EXPECT_THAT(chosen, testing::ElementsAre(2, 0));
}

} // namespace
} // namespace slot
