#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class AppModel;
class JSONNode;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QToolButton;
class Sheet;
class StructureGraph;
class StructureModel;
class StructureOutline;

// What takes the grid's place while a JSON table shows its structure: a progress line while
// the file is read, a panel when it can't be, and otherwise the find bar, the tree or the graph
// of the document and a foot about the selected value or the whole file. All its state lives in
// the structure model, so hiding and showing it again, or changing between tree and graph,
// keeps the search and the selection.
class StructureScreen final : public QWidget {
    Q_OBJECT

public:
    StructureScreen(AppModel &app, Sheet *sheet, std::shared_ptr<StructureModel> model,
                    QWidget *parent = nullptr);
    ~StructureScreen() override;

    const std::shared_ptr<StructureModel> &model() const { return m_model; }
    // The tree or the graph of the current reading; null while there is none or the other
    // shows.
    StructureOutline *tree() const;
    StructureGraph *graph() const;
    QLineEdit *findField() const { return m_field; }
    // The visible texts of the find bar's counter and of the foot, in order.
    QString counter() const;
    const QStringList &foot() const { return m_footTexts; }

    // What a value is, in words: "object of 3 keys", "list of 1,234 records", "number".
    static QString about(const JSONNode &value);
    // The line that names the table: "The table is the whole file, 1,234 rows".
    static QString tableLine(const QString &place, qint64 rows);

private:
    // The three pages: the file being read, the file that can't be shown, and its structure.
    QWidget *makeReadingPage();
    QWidget *makeFailedPage();
    QWidget *makeReadyPage();
    QWidget *makeFindBar();
    // The find bar's progress, counter, steps between matches and Clear.
    void addFindSteps(QWidget *bar, QHBoxLayout *row);
    void addOpenButtons(QWidget *bar, QHBoxLayout *row);
    // The model's, the sheet's and the app's changes this screen shows.
    void follow(AppModel &app, Sheet *sheet);
    void showState();
    void updateBar();
    void updateFoot();
    // The foot with nothing selected: what the file holds, and the part that is the table.
    void footOfFile(QHBoxLayout *line, const JSONNode &root);
    // The foot of a selected value: where it is, what it holds and what can be done with it.
    void footOfValue(QHBoxLayout *line, const QList<qint64> &selected,
                     const std::shared_ptr<JSONNode> &value);
    void addCopyButton(QHBoxLayout *line, const std::shared_ptr<JSONNode> &value);
    // Open as Table, or Show as Table for the list that is the table already.
    void addTableButton(QHBoxLayout *line, const QList<qint64> &selected,
                        const std::shared_ptr<JSONNode> &value);
    void buildViewer();

    AppModel &m_app;
    QPointer<Sheet> m_sheet;
    std::shared_ptr<StructureModel> m_model;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_reading = nullptr;
    QWidget *m_failed = nullptr;
    QLabel *m_failure = nullptr;
    QWidget *m_ready = nullptr;
    QLineEdit *m_field = nullptr;
    QProgressBar *m_busy = nullptr;
    QWidget *m_count = nullptr;
    QToolButton *m_before = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_notFound = nullptr;
    QToolButton *m_clear = nullptr;
    QWidget *m_viewer = nullptr;
    QToolButton *m_openAll = nullptr;
    QToolButton *m_closeAll = nullptr;
    QPointer<StructureOutline> m_tree;
    QPointer<StructureGraph> m_graph;
    int m_built = -1; // the reading the viewer was made for
    bool m_builtGraph = false;
    QWidget *m_foot = nullptr;
    QStringList m_footTexts;
};
