#pragma once

#include "Base/ColumnInfo.h"
#include "Engine/Engine.h"
#include "Workspace/ToolDialog.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include <optional>

class FigureLabel;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Sheet;

// Find and replace in one column of a table: a live count of the cells that hold the text,
// taken a moment after the last change, and Replace All, one undoable edit of every matching
// cell. What matches is the table's and the engine's to decide; this only gathers the inputs.
// A replace started here goes on, and is recorded, when the dialog closes meanwhile.
class ReplaceView final : public ToolDialog {
    Q_OBJECT
public:
    // The pause after the last change before a count reaches the table.
    static constexpr int pause = 180;

    // start: the column to begin with; the first one offered when none or not offered.
    ReplaceView(Sheet *sheet, std::optional<QString> start, QWidget *parent = nullptr);

    Sheet *sheet() const { return m_sheet; }
    // The columns offered: every editable column of the table in order, hidden ones too.
    QList<ColumnInfo> columns() const;
    // The chosen column's place among all of the table's columns; none when it has none.
    std::optional<int> index() const;
    QString column() const { return m_column; }
    QString find() const;
    QString replacement() const;
    bool matchesCase() const;
    bool wholeCell() const;
    bool isPattern() const;
    std::optional<QString> problem() const { return m_problem; }
    std::optional<qint64> found() const { return m_found; }
    int counting() const { return m_counting; }
    bool working() const { return m_working; }
    std::optional<qint64> done() const { return m_done; }
    // How many counts reached the table.
    int counted() const { return m_counted; }

    enum class Tone { secondary, red, green, tint };
    struct Status {
        QString text;
        Tone tone = Tone::secondary;
        bool figures = false; // drawn with even digits
    };
    // The status line as the inputs and the last results give it.
    Status status() const;
    static QString foundLine(qint64 count, bool filtered);

    QComboBox *columnPicker() const { return m_columnPicker; }
    QLineEdit *findField() const { return m_findField; }
    QLineEdit *replacementField() const { return m_replacementField; }
    QCheckBox *caseBox() const { return m_caseBox; }
    QCheckBox *wholeBox() const { return m_wholeBox; }
    QCheckBox *patternBox() const { return m_patternBox; }
    QLabel *statusText() const { return m_statusText; }
    FigureLabel *statusFigures() const { return m_statusFigures; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *replaceButton() const { return m_replace; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The column, the texts and the options; the status and the buttons under them.
    void addFields(const QFont &callout);
    QHBoxLayout *makeOptions(const QFont &callout);
    void addStatusAndButtons();
    // What the fields change, and the sheet's changes the dialog follows.
    void follow(Sheet *sheet);
    void begin();
    void fillColumns();
    void changed();
    void count();
    void replaceAll();
    bool ready() const;
    Engine::TextMatch match() const;
    void reconcile();
    static QCoro::Task<void> countLater(QPointer<ReplaceView> view, QPointer<Sheet> sheet,
                                        int ticket, Engine::TextMatch match, int column);
    static QCoro::Task<void> replaceIn(QPointer<ReplaceView> view, QPointer<Sheet> sheet,
                                       Engine::TextMatch match, QString with, int column);

    QPointer<Sheet> m_sheet;
    std::optional<QString> m_start;
    bool m_opened = false;
    QString m_column;
    std::optional<QString> m_problem;
    std::optional<qint64> m_found;
    int m_counting = 0;
    bool m_working = false;
    std::optional<qint64> m_done;
    int m_counted = 0;

    QComboBox *m_columnPicker = nullptr;
    QLineEdit *m_findField = nullptr;
    QLineEdit *m_replacementField = nullptr;
    QCheckBox *m_caseBox = nullptr;
    QCheckBox *m_wholeBox = nullptr;
    QCheckBox *m_patternBox = nullptr;
    QLabel *m_statusText = nullptr;
    FigureLabel *m_statusFigures = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_replace = nullptr;
};
