#pragma once

#include "Platform/FileDescriptor.h"

#include <QByteArrayView>
#include <QString>

namespace Platform {

// The new contents of a file, written into a hidden file beside it (".name.tessary-XXXXXX",
// on the same file system) that takes the file's place only when commit() finishes. A draft
// not committed is removed, so a failed save leaves the file as it was and no debris beside
// it.
class Draft final {
public:
    // Creates the draft next to target. It takes the target's permission bits when the target
    // exists (so saving never changes who may read the file), else those of a new file. Throws
    // Platform::fileError naming the target.
    explicit Draft(const QString &target);
    // Removes a draft that wasn't committed.
    ~Draft();
    Draft(const Draft &) = delete;
    Draft &operator=(const Draft &) = delete;

    const QString &path() const { return m_path; }
    const QString &target() const { return m_target; }
    // The open descriptor, for writers that need one (a kernel copy).
    int descriptor() const { return m_file.get(); }

    // Appends bytes. Throws Platform::fileError naming the target.
    void write(QByteArrayView bytes);
    // Syncs the draft to disk, closes it and puts it in the target's place in one step, so a
    // crash can leave the old file or the new one but never an empty one. Throws
    // Platform::fileError; the draft is then removed and the target is as it was.
    void commit();

private:
    QString m_target;
    QString m_path;
    FileDescriptor m_file;
    bool m_committed = false;
};

} // namespace Platform
