#pragma once

#include "Platform/HiddenSibling.h"

#include <QByteArrayView>
#include <QString>

namespace Platform {

// The new contents of a file, written into a hidden file beside it (".name.tessary-XXXXXX",
// on the same file system) that takes the file's place only when commit() finishes. A draft
// not committed is removed, so a failed save leaves the file as it was and no debris beside
// it.
class Draft final {
public:
    // Creates the draft next to target, readable by its owner only and under the target's owner
    // and group. Throws EngineError naming the target.
    explicit Draft(const QString &target);
    Draft(const Draft &) = delete;
    Draft &operator=(const Draft &) = delete;

    const QString &path() const { return m_sibling.path(); }
    const QString &target() const { return m_target; }
    // The open descriptor, for writers that need one (a kernel copy).
    int descriptor() const { return m_sibling.descriptor(); }

    // Appends bytes. Throws Platform::fileError naming the target.
    void write(QByteArrayView bytes);
    // Syncs the draft to disk and puts it in the target's place in one step, with the target's
    // permission bits, owner and group (those of a new file of the user's when there is no
    // target yet), so a crash can leave the old file or the new one but never an empty one.
    // Throws EngineError; the draft is then removed and the target is as it was.
    void commit();

private:
    QString m_target;
    HiddenSibling m_sibling;
};

} // namespace Platform
