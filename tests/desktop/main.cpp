#include "desktop/Desktop.h"

#include <QApplication>
#include <gmock/gmock.h>

#include <unistd.h>

/// What other people's libraries keep to the end without a pointer that LeakSanitizer can see.
extern "C" const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libfontconfig\n"
           "leak:libQt6WebEngineCore\n";
}

/// The web engine, closing a page, gives the wrong size to its own operator delete.
extern "C" const char* __asan_default_options() // NOLINT(bugprone-reserved-identifier)
{
    return "new_delete_type_mismatch=0";
}

int main(int argc, char** argv)
{
    // Off screen, tests that run side by side cannot take each other's focus.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    testing::InitGoogleMock(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    slot::Desktop::prepare();
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
