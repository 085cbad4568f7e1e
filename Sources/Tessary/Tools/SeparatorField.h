#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;

// The choice of a separator: a menu of the common ones and "Other", which shows a field to type
// any text in. A separator that is none of the known ones (a guess from the data, say) shows
// "Other" with the field holding it; once on screen the field stays, even while the text typed
// is a known one, until a known entry is chosen from the menu.
class SeparatorField final : public QWidget {
    Q_OBJECT
public:
    struct Known {
        QString name;
        QString mark;
    };
    // The common separators, in menu order; names translated.
    static const QList<Known> &known();
    // The menu item's value of "Other".
    static constexpr QStringView other = u"other";

    explicit SeparatorField(const QString &mark, QWidget *parent = nullptr);

    QString mark() const { return m_mark; }
    // The tool's separator; the menu and the field follow it. Emits nothing.
    void setMark(const QString &mark);
    bool typing() const { return m_typing; }
    // The menu's value: a known mark, or "other".
    QString selection() const;

    QComboBox *choice() const { return m_choice; }
    QLineEdit *field() const { return m_field; }

Q_SIGNALS:
    // The person chose or typed another separator.
    void markChanged(const QString &mark);

private:
    void choose(int index);
    void showMark();

    QString m_mark;
    bool m_typing = false;
    QComboBox *m_choice = nullptr;
    QLineEdit *m_field = nullptr;
};
