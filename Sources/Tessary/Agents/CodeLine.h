#pragma once

#include "Glyph.h"

#include <QWidget>

class ClampedLabel;
class Mark;
class QToolButton;

// A text to copy, on a faint code ground: its symbol, the text in a monospaced font (all its
// lines when it has several, else one line cut in the middle) and a Copy button that puts the
// whole text on the clipboard and says "Copied" for a moment.
class CodeLine final : public QWidget {
    Q_OBJECT
public:
    CodeLine(const QString &text, const Glyph &symbol, QWidget *parent = nullptr);

    // How long "Copied" shows after a press, in milliseconds.
    static constexpr int copiedFor = 1500;

    QString text() const { return m_text; }
    bool copied() const { return m_copied; }
    ClampedLabel *label() const { return m_label; }
    QToolButton *copyButton() const { return m_copy; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void copy();
    void setCopied(bool copied);
    void dress();

    QString m_text;
    Mark *m_mark = nullptr;
    ClampedLabel *m_label = nullptr;
    QToolButton *m_copy = nullptr;
    bool m_copied = false;
};
