#pragma once

#include <QScrollArea>
#include <QString>

class QLabel;
class QVBoxLayout;

// The grouped form a settings page is: sections on quiet cards, each with an optional heading
// above and an optional note below; in a row the label stands at the start and the control at
// the end, with a hairline between rows. It scrolls without showing scroll bars and lets the
// window's ground show through.
class SettingsForm final : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget *parent = nullptr);

    // A section of rows; heading and note are left out when empty. The section is returned.
    QWidget *addSection(const QList<QWidget *> &rows, const QString &heading = {},
                        const QString &note = {});
    // Anything else in the column, such as a picture over a section.
    void addWidget(QWidget *widget, Qt::Alignment alignment = {});
    // Ends the column: what follows the last section is empty room.
    void finish();
    QVBoxLayout *column() const { return m_column; }

    // A section's heading, in the body size, semibold.
    static QLabel *heading(const QString &title, QWidget *parent = nullptr);
    // A row of the form: its label, then the control at the end.
    static QWidget *row(const QString &title, QWidget *control, QWidget *parent = nullptr);
    static QWidget *row(QWidget *label, QWidget *control, QWidget *parent = nullptr);
    // A label of two lines: a title and, under it, a line of description that wraps.
    static QWidget *described(const QString &title, const QString &description,
                              QWidget *parent = nullptr);
    // A plain text in the interface font of the page, its colour following light and dark.
    static QLabel *text(const QString &text, QWidget *parent = nullptr);

private:
    QWidget *m_content;
    QVBoxLayout *m_column;
};
