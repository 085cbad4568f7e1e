#pragma once

#include "Views/Coalescer.h"

#include "Engine/SQLComplete.h"

#include <QHash>
#include <QWidget>

#include <optional>

class AppModel;
class Settings;
class QLabel;
class QProgressBar;
class QHBoxLayout;
class QVBoxLayout;
class QToolButton;
class QPushButton;
class QScrollArea;
class QLineEdit;
class QueryLibrary;
class QueryShelf;
class SQLEditor;
class Sheet;

// The SQL area above the table: the editor bound to the model's query text, a placeholder
// over an empty editor, a bar of table chips, the state of the last run, Save and Run, and at
// the right the query shelf while it is open.
class QueryPane final : public QWidget {
    Q_OBJECT

public:
    explicit QueryPane(AppModel &model, QWidget *parent = nullptr);

    // One entry per open table that is not a summary, in sidebar order.
    static QList<SQLComplete::Table> tables(const AppModel &model);
    // The example query over the open files, shown while the editor is empty.
    static QString placeholder(const AppModel &model);
    // The text with a table name added after it, one space between unless it ends in one.
    static QString appending(const QString &text, const QString &name);

    // The proposed name of the statement being saved; none outside a save.
    std::optional<QString> naming() const { return m_naming; }
    void setNaming(const std::optional<QString> &value);
    // Stores the statement under the name being entered and ends the naming, whether or not
    // anything was stored.
    void saveNamed();
    // The shelf of saved queries shows: chosen, a name being entered, or forced by automation.
    bool shelfOpen() const;
    // Whether launch arguments force the shelf open in automation ("-renderShelf YES").
    static bool forcesShelf(const QStringList &arguments);

    SQLEditor *editor() const { return m_editor; }
    QPushButton *runButton() const { return m_run; }
    QToolButton *saveButton() const { return m_save; }
    QToolButton *shelfButton() const { return m_shelf; }
    QLabel *placeholderLabel() const { return m_placeholder; }
    QLabel *outcome() const { return m_outcome; }
    // The last run's error, whole, between the editor and the bar; hidden without one.
    QLabel *errorText() const { return m_error; }
    QScrollArea *errorArea() const { return m_errorArea; }
    QWidget *chips() const { return m_chips; }
    QLineEdit *nameField() const;
    QueryShelf *shelf() const { return m_shelfView; }

Q_SIGNALS:
    void namingChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The editor with its placeholder, the run's error under it, and the bar of the tables'
    // chips, the run's outcome and the buttons.
    void addEditor(QVBoxLayout *column);
    QScrollArea *makeErrorArea();
    QWidget *makeBar();
    QScrollArea *makeChips(QWidget *bar);
    void addButtons(QWidget *bar, QHBoxLayout *row);
    void updateText();
    void updateTables();
    // A chip for each table added at the end; the row laid out again for any other change.
    void appendChips(const QStringList &order, qsizetype laid);
    void layChips(const QStringList &order);
    void updateOutcome();
    void fitError();
    QToolButton *makeChip(const QString &name);
    void save();
    void updateShelf();
    bool eventFilter(QObject *watched, QEvent *event) override;

    AppModel &m_model;
    SQLEditor *m_editor = nullptr;
    QLabel *m_placeholder = nullptr;
    QWidget *m_chips = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_outcome = nullptr;
    QScrollArea *m_errorArea = nullptr;
    QLabel *m_error = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_shelf = nullptr;
    QPushButton *m_run = nullptr;
    QWidget *m_divider = nullptr;
    QueryShelf *m_shelfView = nullptr;
    std::optional<QString> m_naming;
    // The chip of each table by name, kept across updates so an open adds one chip only.
    QHash<QString, QToolButton *> m_chipOf;
    QStringList m_chipOrder;
    Coalescer m_settling{this, [this] { updateTables(); }};
};

// The thin bar under the query pane: dragging it changes the pane's height within 90 to 520
// points, stored at once under "editorHeight".
class EditorHandle final : public QWidget {
    Q_OBJECT

public:
    static constexpr double least = 90;
    static constexpr double most = 520;

    // Starts at the stored "editorHeight" (170 when none) and stores every change there.
    explicit EditorHandle(Settings &settings, QWidget *parent = nullptr);

    double editorHeight() const { return m_height; }
    void setEditorHeight(double value);
    // The height a drag moved by translation (down is positive) gives, from where it began.
    static double clamped(double start, double translation);

Q_SIGNALS:
    void editorHeightChanged(double height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Settings &m_settings;
    double m_height;
    std::optional<double> m_start;
    double m_pressY = 0;
};
