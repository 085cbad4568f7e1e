#pragma once

#include <QWidget>

class QLabel;

// The keys of a shortcut as one keycap.
class Keys final : public QWidget {
    Q_OBJECT
public:
    explicit Keys(const QString &keys, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_keys;
};

// Keycaps followed by a text; read as one element.
class KeyHint final : public QWidget {
    Q_OBJECT
public:
    KeyHint(const QString &keys, const QString &text, QWidget *parent = nullptr);
    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_text;
};
