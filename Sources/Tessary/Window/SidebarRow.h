#pragma once

#include "Model/Sheet/Sheet.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class ElidedLabel;
class FileBadge;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// One open table in the sidebar: title (or its rename field), the unsaved mark, the database
// table name, and the row count in short form, which gives way to a close button under the
// pointer. It follows its sheet and the model's renaming without being rebuilt.
class SidebarRow final : public QWidget {
    Q_OBJECT
    // Automation mode's snapshot finds list rows by it, to draw their selection again.
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)

public:
    SidebarRow(AppModel &model, Sheet *sheet, QWidget *parent = nullptr);

    Sheet *sheet() const { return m_sheet; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // 999, "1.2K", "45K", "3M".
    static QString shortCount(qint64 count);
    QLineEdit *field() const { return m_field; }
    QString titleText() const;
    QString detailText() const;
    QString countText() const;
    FileBadge *badge() const { return m_badge; }
    ElidedLabel *title() const { return m_title; }
    ElidedLabel *detail() const { return m_detail; }
    // The ground of a selected row, the theme's tint, and the ink of its texts on it.
    static QColor selectionGround(const QPalette &palette);
    static QColor selectionInk(const QPalette &palette, qreal alpha = 1);

Q_SIGNALS:
    void picked();
    void menuAsked(const QPoint &global);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The title, its rename field and the unsaved mark over the detail line.
    QVBoxLayout *makeLines();
    void makeClose();
    bool editing() const;
    void reconcile();
    void updateInk();
    void updateRenaming();
    // Ends the field's edit: renames unless escaped; once, however the edit ends.
    void finish(bool rename);

    AppModel &m_model;
    QPointer<Sheet> m_sheet;
    FileBadge *m_badge = nullptr;
    ElidedLabel *m_title = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_mark = nullptr;
    ElidedLabel *m_detail = nullptr;
    ElidedLabel *m_count = nullptr;
    QToolButton *m_close = nullptr;
    bool m_hovering = false;
    bool m_selected = false;
};
