#pragma once

#include "DelimitedText.h"
#include "PreviewingController.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QPointer>

#include <memory>
#include <mutex>
#include <optional>

class QLabel;
class QTableView;

// One preview of a delimited text file: a table of its first rows behind a row-number column,
// and a footer of rows, columns and size. The controller is also the table's model. The file is
// read away from the GUI thread; a file too long to read whole has its lines counted afterwards,
// which refines the footer.
class PreviewController final : public QAbstractTableModel, public PreviewingController {
    Q_OBJECT
    Q_INTERFACES(PreviewingController)

public:
    // The identifier of the row-number column; any other column's is "c" and its 0-based index.
    static const QString numberID;
    // Header data role giving a column's identifier.
    static constexpr int IdentifierRole = Qt::UserRole;

    Q_INVOKABLE explicit PreviewController(QObject *parent = nullptr);
    // Stops a line count still running at its next chunk; no footer update follows.
    ~PreviewController() override;

    QWidget *view() override;
    void preparePreviewOfFile(const QString &path, CompletionHandler completionHandler) override;
    // GUI thread. The table is rebuilt only when text differs from what is on show; the footer is
    // always rewritten. size 0 stands for no size; lines are the whole file's, when counted.
    void show(const DelimitedText &text, qint64 size, std::optional<qint64> lines);

    QTableView *table() const;
    QLabel *footer() const;
    const DelimitedText &content() const { return m_content; }
    // Per column of the content: whether it holds numbers, which aligns it right.
    const QList<bool> &numeric() const { return m_numeric; }

    // The number of data rows on show.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // The stop flag shared with the background line count.
    struct Flag {
        std::mutex lock;
        bool value = false;
    };

    void loadView();
    // The table's look: plain rows of one height, headers that resize but don't move.
    void setUpTable();
    // The footer in a small secondary font.
    void setUpFooter();
    QString footerText(qint64 size, std::optional<qint64> lines) const;

    QPointer<QTableView> m_table;
    QPointer<QLabel> m_footer;
    QPointer<QWidget> m_view;
    DelimitedText m_content;
    QList<bool> m_numeric;
    std::shared_ptr<Flag> m_closed;
    // Columns of the table: none until the first showing, then the row numbers and the header's.
    int m_columns = 0;
    QFont m_headerFont;
    QFont m_cellFont;
};
