#pragma once

#include "stage/Aside.h"
#include "stage/Blueprint.h"
#include "stage/Markup.h"
#include "stage/Pictures.h"

#include <atomic>
#include <functional>
#include <future>
#include <map>

namespace slot {

/// Raw 16-bit little-endian mono samples, at the rate of Audio.
struct Sound {
    QString className;
    QByteArray samples;
};

/// The art and the sounds, by class name. A name is only ever a key, never a path.
class Library : Pinned {
public:
    /// Mounts the pack that the build puts beside the program, and gives its root.
    static QString packed();
    /// The pack's library, read on a thread of its own while the program starts. It may begin before the application
    /// object exists.
    static std::future<std::unique_ptr<Library>> readPacked();

    explicit Library(const QString& root);
    ~Library();

    bool has(const QString& className) const { return classes_.contains(className); }
    QStringList classNames() const;
    /// May be asked for on any thread.
    std::shared_ptr<const Blueprint> blueprint(const QString& className);
    /// Makes the blueprints of these classes, and then reads the file of every picture named so far, on a thread of its
    /// own once what was asked before is done, so that nothing that opens later waits for its design or its files.
    void prepare(QStringList classNames);
    /// Once what was asked before is done, every file that has been read keeps one renderer, but none in the folders
    /// `unused`, which nothing will draw from for a while. The others were made for drawings side by side, which a
    /// screen that has gone may never need again.
    void shed(QStringList unused = {});
    /// Once what was asked before is done, forgets the designs of these classes, which are made again if they are asked
    /// for: one that a clip is made of lasts as long as that clip.
    void forget(QStringList classNames);
    /// The same, but no file keeps a renderer: once what showed is drawn, reading a file again should something else
    /// be drawn from it takes less than a millisecond, and four renderers of each file hold megabytes.
    void letGo();
    /// The classes that the files in this folder, and in those below it, define.
    QStringList classesIn(const QString& folder) const;
    /// Stops what prepare began once the class or the file in hand is done, and waits for what shed lets go: nothing of
    /// the library's own runs after it. A later prepare goes on with what is left.
    void settle();

    /// Sounds exist only in the pack, once that is mounted.
    static Sound sound(const QString& className);
    Pictures& pictures() { return pictures_; }

    /// What was wrong with the files that could not be read.
    const QStringList& problems() const { return problems_; }

private:
    struct Pack;
    static const Pack& pack();

    /// Runs that on the library's thread once what was asked before is done.
    void then(std::function<void()> task);
    void define(const Markup& clip);
    /// Has the heaps, and the pack if the library is read from it, hand back the memory that nothing uses.
    void handBack() const;
    Markup withBases(Markup markup, int depth) const;

    Pictures pictures_;
    const Pack* pack_; ///< if the library is read from it
    std::map<QString, Markup> classes_;
    std::mutex designing_;                                           // of the blueprints
    std::map<QString, std::shared_ptr<const Blueprint>> blueprints_; ///< each lasts as long as a clip made of it
    QStringList problems_;
    std::atomic<bool> closing_ = false;
    std::future<void> preparing_; ///< of the last task, which ends after those before it
    Aside aside_;                 ///< last, as what it does uses the rest
};

} // namespace slot
