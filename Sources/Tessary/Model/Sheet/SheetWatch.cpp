#include "Model/Sheet/Sheet.h"

std::optional<FileDate> Sheet::modificationDate(const QString &path)
{
    return FileWatch::date(path);
}

void Sheet::watchFile()
{
    m_watch.reset();
    if (m_kind != Kind::file || m_isPart || !m_url)
        return;
    QPointer<Sheet> self(this);
    m_watch = std::make_unique<FileWatch>(*m_url, [self] {
        if (self)
            self->fileChanged();
    });
}

void Sheet::fileChanged()
{
    if (!m_url || m_isUntitled || m_saving || m_reloading)
        return;
    const std::optional<FileDate> date = modificationDate(*m_url);
    if (!date || date == m_modified || date == m_passed)
        return;
    // An edit being gathered (a fill still running) is an edit too: reading over it loses it.
    if (!m_changes.isEmpty() || m_gathering || m_typing) {
        setChangedOnDisk(true);
        return;
    }
    reloadQuietly();
}

QCoro::Task<void> Sheet::reloadQuietly()
{
    // A workbook's sheets are read from one conversion of the book, which their owner makes.
    if (savingKind() == Saving::workbook) {
        Q_EMIT reloadWanted();
        co_return;
    }
    auto reading = reload(std::nullopt, true);
    co_await std::move(reading);
}

void Sheet::keepMine()
{
    m_passed = m_url ? modificationDate(*m_url) : std::nullopt;
    setChangedOnDisk(false);
}

void Sheet::setChangedOnDisk(bool value)
{
    if (m_changedOnDisk == value)
        return;
    m_changedOnDisk = value;
    Q_EMIT changedOnDiskChanged();
}
