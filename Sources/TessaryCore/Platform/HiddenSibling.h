#pragma once

#include <QString>

namespace Platform {

// A hidden file beside a destination, written in full and then put in the destination's place
// in one step; removed on every other way out. The one place the engine's saves and writes name,
// finish and clean up such files.
class HiddenSibling final {
public:
    // "." + stem + ".tessary-" + six characters of a new UUID + suffix, in folder.
    HiddenSibling(const QString &folder, const QString &stem, const QString &suffix = QString());
    // Removes the file unless it was placed; a failure to remove is ignored.
    ~HiddenSibling();
    HiddenSibling(const HiddenSibling &) = delete;
    HiddenSibling &operator=(const HiddenSibling &) = delete;

    QString path() const { return m_path; }
    // The six characters that name this sibling.
    QString six() const { return m_six; }

    // Flushes the file to disk and puts it in destination's place: over an existing file
    // (whose permission bits it takes first), or moved there when none exists. Throws the
    // system's error; the sibling then stays to be removed.
    void place(const QString &destination);

private:
    QString m_path;
    QString m_six;
    bool m_placed = false;
};

} // namespace Platform
