/*
 * Reads the clip files below a root into markup by class name, and makes blueprints of it when
 * they are asked for, keeping each for the next caller. Only the constructor fills `classes_`, so
 * threads read it without a lock, while `designing_` guards the blueprints. The work of prepare,
 * shed, forget and letGo is queued through then and runs in the order it was asked for; settle
 * waits for the end of that queue.
 */
#include "stage/Library.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace slot {
namespace {

bool isKey(const Markup& markup)
{
    return markup.tag == "key";
}

// Looks at the direct children before it goes into groups, so a nearer name wins over one inside a
// group. Children with other tags are not searched.
Markup* find(Markup& parent, const QString& name)
{
    for (Markup& child : parent.children)
        if (child.attributes.value("name") == name)
            return &child;
    for (Markup& child : parent.children)
        if (Markup* found = child.tag == "group" ? find(child, name) : nullptr)
            return found;
    return nullptr;
}

// The name is a path: "a.b" finds a, then b within it. The remaining attributes replace those of
// the element found, or are added to it.
void applySet(Markup& parent, Markup set)
{
    const QString path = set.attributes.take("name");
    Markup* target = &parent;
    for (const QString& name : path.split('.'))
        if (target = find(*target, name); !target)
            throw set.error("nothing is named " + path);
    target->attributes.insert(set.attributes);
}

constexpr auto packedRoot = ":/assets";

} // namespace

/// The pack, mapped once for as long as the program runs, as the resources read from it must be.
struct Library::Pack {
    uchar* data = nullptr;
    std::size_t size = 0;
};

const Library::Pack& Library::pack()
{
    // Initialised once even if several threads come first together. If it throws, the next call
    // tries again.
    static const Pack mapped = [] {
        // Where the program lies, which the application object would tell, but only once it exists.
        const QString path = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath() + "/assets.rcc";
        const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        void* data = file >= 0 && ::fstat(file, &status) == 0 && status.st_size > 0
                         ? ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_SHARED, file, 0)
                         : MAP_FAILED;
        // The mapping outlasts the descriptor.
        if (file >= 0)
            ::close(file);
        if (data != MAP_FAILED && !QResource::registerResource(static_cast<const uchar*>(data))) {
            ::munmap(data, std::size_t(status.st_size));
            data = MAP_FAILED;
        }
        if (data == MAP_FAILED)
            throw AssetError(path, "cannot be read");
        return Pack{static_cast<uchar*>(data), std::size_t(status.st_size)};
    }();
    return mapped;
}

QString Library::packed()
{
    (void)pack();
    return packedRoot;
}

void Library::handBack() const
{
    // The heaps of the threads that made and read what was let go keep that memory unless told to hand it back, and
    // the pages of the pack that were read stay with the program, as part of its memory, though the system keeps them.
    malloc_trim(0);
    // The mapping itself stays, so pointers into it remain valid: a page that is touched again is
    // read from the file again.
    if (pack_)
        ::madvise(pack_->data, pack_->size, MADV_DONTNEED);
}

std::future<std::unique_ptr<Library>> Library::readPacked()
{
    // If the pack or its library cannot be made, the exception comes out of the future's get().
    return std::async(std::launch::async, [] { return std::make_unique<Library>(packed()); });
}

// Given the packed root, this mounts the pack before the body lists its files.
Library::Library(const QString& root) : pictures_(root), pack_(root == packedRoot ? &pack() : nullptr)
{
    const QDir rootDir(root);
    for (QDirIterator files(root, {"*.xml"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QFileInfo file = files.nextFileInfo();
        // A faulty file costs only itself: the reason is noted and the next one is read. Clips
        // that were defined before the faulty one in the same file stay.
        try {
            for (const Markup& clip : Markup::read(root, rootDir.relativeFilePath(file.absoluteFilePath())).children)
                define(clip);
        } catch (const AssetError& error) {
            problems_.append(error.what());
        }
    }
}

Library::~Library()
{
    settle();
}

void Library::settle()
{
    // Makes a prepare that is running, or still queued, return early; shed, forget and letGo do
    // not look at it and run in full.
    closing_ = true;
    // Waiting for the last task is enough, as it ends after the others. `preparing_` has no lock,
    // so then and settle must not run on two threads at once.
    if (preparing_.valid())
        std::exchange(preparing_, {}).wait();
    closing_ = false;
}

QStringList Library::classNames() const
{
    QStringList names;
    for (const auto& [name, markup] : classes_)
        names.append(name);
    return names;
}

std::shared_ptr<const Blueprint> Library::blueprint(const QString& className)
{
    {
        const std::scoped_lock lock(designing_);
        if (const auto known = blueprints_.find(className); known != blueprints_.end())
            return known->second;
    }
    if (!has(className))
        throw AssetError(className, "no such class");
    // Made without the lock, so that a class that another thread is making does not keep this one waiting.
    auto made = std::make_shared<const Blueprint>(Blueprint::from(withBases(classes_.at(className), 0), pictures_));
    const std::scoped_lock lock(designing_);
    // If two threads made the same class, the first one stored stays and both callers get it.
    return blueprints_.try_emplace(className, std::move(made)).first->second;
}

void Library::then(std::function<void()> task)
{
    preparing_ = aside_.then(std::move(task));
}

void Library::prepare(QStringList classNames)
{
    then([this, classNames = std::move(classNames)] {
        for (const QString& name : classNames) {
            if (closing_)
                return;
            try {
                blueprint(name);
            } catch (const AssetError&) { // told when it is asked for
            }
        }
        pictures_.readAll(closing_);
    });
}

void Library::shed(QStringList unused)
{
    // After the files that were being read, which would otherwise make renderers again.
    then([this, unused = std::move(unused)] {
        // Cleared before handBack, so that the memory is already free when the heaps are trimmed.
        pictures_.spare(unused).clear();
        handBack();
    });
}

void Library::forget(QStringList classNames)
{
    then([this, classNames = std::move(classNames)] {
        // Declared before the lock, and therefore destroyed after it is released.
        std::vector<std::shared_ptr<const Blueprint>> forgotten; // let go of outside the lock
        const std::scoped_lock lock(designing_);
        for (const QString& name : classNames)
            if (const auto known = blueprints_.find(name); known != blueprints_.end()) {
                forgotten.push_back(std::move(known->second));
                blueprints_.erase(known);
            }
    });
}

void Library::letGo()
{
    then([this] {
        pictures_.idle().clear();
        handBack();
    });
}

QStringList Library::classesIn(const QString& folder) const
{
    QStringList names;
    // With the slash, the folder "a" does not take in "ab/c.xml".
    for (const auto& [name, markup] : classes_)
        if (markup.file.startsWith(folder + '/'))
            names.append(name);
    return names;
}

void Library::define(const Markup& clip)
{
    const QString name = clip.attributes.value("class");
    if (clip.tag != "clip" || name.isEmpty())
        throw clip.error("only a <clip> with a class stands at the top level");
    // The first definition stays, and the error names its file.
    if (has(name))
        throw clip.error(name + " is also defined in " + classes_.at(name).file);
    (classes_[name] = clip).attributes.remove("class");
}

Sound Library::sound(const QString& className)
{
    // A resource path, found only once the pack is mounted. The slash is refused below so that a
    // name cannot lead into another folder.
    const QResource file("/sounds/" + className + ".pcm");
    if (className.contains('/') || !file.isValid())
        throw AssetError(className, "no such sound");
    return {className, file.uncompressedData()};
}

// Resolves the bases of an element and of its children. Attributes and children are inherited,
// with the base's children first, but tag, text, file and line stay the element's own, so errors
// point to where it was written.
Markup Library::withBases(Markup markup, int depth) const
{
    constexpr int deepestBase = 32;

    std::vector<Markup> own = std::exchange(markup.children, {});
    if (const QString baseName = markup.attributes.take("base"); !baseName.isEmpty()) {
        if (!has(baseName))
            throw markup.error("no class " + baseName);
        // Stops a class that leads back to itself, as in A from B from A. Children carry the same
        // depth on, so a class that contains itself is caught too.
        if (depth > deepestBase)
            throw markup.error(baseName + " is its own base");
        Markup base = withBases(classes_.at(baseName), depth + 1);
        // The element's own values win: x=1 y=2 in the base and y=5 here give x=1 y=5.
        base.attributes.insert(markup.attributes);
        markup.attributes = base.attributes;
        markup.children = std::move(base.children);
        // Keys are replaced as a whole: a single own key drops those of the base.
        if (std::ranges::any_of(own, isKey))
            std::erase_if(markup.children, isKey);
    }
    // In written order, so a set reaches what was inherited and the siblings before it, but not
    // those after it.
    for (Markup& child : own) {
        if (child.tag == "set")
            applySet(markup, std::move(child));
        else
            markup.children.push_back(withBases(std::move(child), depth));
    }
    return markup;
}

} // namespace slot
