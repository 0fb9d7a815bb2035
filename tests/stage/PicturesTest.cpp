#include "stage/Pictures.h"

#include "stage/Art.h"

#include <QPainter>

#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace slot::test {
namespace {

using namespace std::chrono_literals;

/// Has that many threads draw from the file at once, and calls `meanwhile` while they all hold a renderer. Gives
/// whether they all got one. Those that wait are let go as soon as they get theirs; those that never would are left
/// waiting, holding what they use, so that a file whose renderers are lost fails the test instead of hanging it.
bool drawSideBySide(
    const std::shared_ptr<SvgFile>& file, int threads, const std::function<void()>& meanwhile = [] {})
{
    struct Shared {
        std::atomic<int> holding = 0;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
    };
    const auto shared = std::make_shared<Shared>();
    std::vector<std::thread> drawing;
    for (int i = 0; i < threads; ++i)
        drawing.emplace_back([file, shared] {
            file->use([&](QSvgRenderer& svg) {
                EXPECT_TRUE(svg.isValid());
                ++shared->holding;
                shared->released.wait();
            });
        });
    const auto waitFor = [](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return condition();
    };
    const bool all = waitFor([&] { return shared->holding == threads; });
    if (all)
        meanwhile();
    shared->release.set_value();
    const bool finished = waitFor([&] { return file.use_count() == 1; });
    for (std::thread& thread : drawing)
        finished ? thread.join() : thread.detach();
    return all && finished;
}

TEST(SvgFile, DrawsAsManyAtOnceAfterItsSpareRenderersAreShed)
{
    const Art art("");
    const auto file = std::make_shared<SvgFile>(art.root() + "/yard/art.svg");
    ASSERT_TRUE(drawSideBySide(file, SvgFile::renderers));
    // Two renderers idle and two in use: only the idle ones go, and the two in use come back.
    ASSERT_TRUE(drawSideBySide(file, 2, [&file] { EXPECT_EQ(file->shed().size(), 2U); }));
    EXPECT_EQ(file->shed().size(), 1U); // none in use: one is kept
    ASSERT_TRUE(drawSideBySide(file, SvgFile::renderers));
    ASSERT_TRUE(drawSideBySide(file, 1, [&file] { EXPECT_EQ(file->shed().size(), 3U); }));
    ASSERT_TRUE(drawSideBySide(file, SvgFile::renderers));
}

/// The colour in the middle of that picture, drawn on its own.
QColor middleOf(const Picture& picture)
{
    QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setWindow(picture.bounds().toRect());
    picture.draw(painter);
    painter.end();
    return image.pixelColor(4, 4);
}

TEST(Pictures, ReadsAgainOnlyTheFilesOfTheFoldersThatAreShedWhole)
{
    const QTemporaryDir root;
    const auto write = [&](const QString& file, const char* colour) {
        QDir(root.path()).mkpath(file.section('/', 0, 0));
        QFile svg(root.path() + '/' + file + ".svg");
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write(QString(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 9">)"
                          R"(<g id="square"><rect width="9" height="9" fill="%1"/></g></svg>)")
                      .arg(colour)
                      .toUtf8());
    };
    const QStringList files{"barn/art", "barnyard/art", "yard/art"};
    for (const QString& file : files)
        write(file, "#f00");
    Pictures pictures(root.path());
    for (const QString& file : files)
        ASSERT_EQ(middleOf(pictures.get(file + "#square")), QColor(Qt::red)) << file.toStdString();

    // Changed on the disk, which only a file that is read again shows.
    for (const QString& file : files)
        write(file, "#00f");
    EXPECT_FALSE(pictures.spare({"barn"}).empty());
    EXPECT_EQ(middleOf(pictures.get("barn/art#square")), QColor(Qt::blue));
    EXPECT_EQ(middleOf(pictures.get("barnyard/art#square")), QColor(Qt::red));
    EXPECT_EQ(middleOf(pictures.get("yard/art#square")), QColor(Qt::red));
    EXPECT_TRUE(pictures.spare().empty()); // one renderer of each file stays
    EXPECT_EQ(middleOf(pictures.get("yard/art#square")), QColor(Qt::red));
}

} // namespace
} // namespace slot::test
