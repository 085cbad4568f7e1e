#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace Platform {

// A file made for one operation only (a UTF-8 copy, a plainly named link, a list of rows),
// removed on every way out, whether or not it was made in the end. A link is removed, never
// what it leads to; a failure to remove is logged.
class ScratchFile final {
public:
    ScratchFile() = default;
    explicit ScratchFile(std::optional<QString> path)
        : m_path(std::move(path))
    {
    }
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;
    ScratchFile(ScratchFile &&other) noexcept
        : m_path(std::exchange(other.m_path, std::nullopt))
    {
    }
    ScratchFile &operator=(ScratchFile &&other) noexcept;

    // Absent when the operation needed no such file.
    const std::optional<QString> &path() const { return m_path; }

private:
    void remove() noexcept;

    std::optional<QString> m_path;
};

} // namespace Platform
