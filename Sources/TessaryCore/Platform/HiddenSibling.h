#pragma once

#include "Platform/FileDescriptor.h"

#include <QString>

#include <optional>

#include <sys/types.h>

namespace Platform {

// A hidden file beside a file that a save writes in full and then puts in the file's place in
// one step: ".<stem>.tessary-<six><suffix>" in the file's folder, removed on every other way
// out. It is made empty, readable by its owner only and in the file's group, and it stays so
// until it takes the file's place, with the file's owner and bits: others never read what is
// being saved. It is locked while it lives, so that a sweep in any process tells a save at work
// from the leftover of one that was killed.
class HiddenSibling final {
public:
    // Makes the sibling beside target, after sweeping target's stale ones. Throws EngineError
    // naming target: its folder can't be written to, or the sibling can't have target's owner
    // and group (the save is refused then, not made under another owner).
    HiddenSibling(const QString &target, const QString &stem, const QString &suffix = QString());
    // Removes the file unless it was placed (or a writer took it away); a failure is logged.
    ~HiddenSibling();
    HiddenSibling(const HiddenSibling &) = delete;
    HiddenSibling &operator=(const HiddenSibling &) = delete;

    const QString &path() const { return m_path; }
    // The six characters that name this sibling.
    QString six() const { return m_six; }
    // Open for writing, for writers that write through it; others may open the path.
    int descriptor() const { return m_file.get(); }

    // Gives the sibling target's owner, group and permission bits (fresh, or else a new file's
    // of the user's, when target doesn't exist), flushes it to disk and puts it in target's
    // place. Throws EngineError naming target; the sibling then stays to be removed.
    // A large file replaced is let go of behind the call, under a hidden name of this pattern.
    void place(std::optional<mode_t> fresh = std::nullopt);
    // Returns once every file replaced so far is let go of.
    static void waitForRemovals();

    // Removes the siblings that saves of target left when they were killed: names of this
    // pattern for target's name only, regular files of the user's (or of target's owner), an
    // hour old or more and locked by no one.
    static void sweep(const QString &target);
    // The file a sibling's path stands for ("/f/p.csv" for "/f/.p.csv.tessary-28CE3C.draft"),
    // or none for a path of another name.
    static std::optional<QString> standsFor(const QString &path);

private:
    QString m_target;
    QString m_path;
    QString m_six;
    FileDescriptor m_file;
    bool m_placed = false;
};

} // namespace Platform
