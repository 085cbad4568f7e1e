/*
 * A key press that types a character goes to jump(), which adds it to the prefix and looks for an
 * item from the active one onwards, wrapping past the end. Keys that find nothing, and those held
 * with Ctrl or Alt, go to QMenu as usual.
 */
#include "Views/ColumnMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>

namespace {

// The application's style, asked to let the menu scroll.
class Scrolling final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == QStyle::SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QString plain(const QAction *action)
{
    QString text = action->text();
    // In an action's text "&&" is one ampersand and a single one marks a mnemonic. The doubled
    // ones are set aside while the single ones go: "R&&D &Total" becomes "R&D Total".
    text.replace(QStringLiteral("&&"), QStringLiteral("\u0001"));
    text.remove(u'&');
    text.replace(u'\u0001', u'&');
    return text;
}

} // namespace

ColumnMenu::ColumnMenu(QWidget *parent)
    : QMenu(parent)
{
    auto *style = new Scrolling;
    // setStyle() takes no ownership, so the menu is made the style's parent to delete it.
    style->setParent(this);
    setStyle(style);
}

ColumnMenu::ColumnMenu(const QString &title, QWidget *parent)
    : ColumnMenu(parent)
{
    setTitle(title);
}

QString ColumnMenu::itemText(const QString &name)
{
    QString text = name;
    return text.replace(u'&', QStringLiteral("&&"));
}

void ColumnMenu::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                        !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    // A space starts nothing: it picks the item, as in any menu, unless a prefix is under way.
    if (typing && (text != QStringLiteral(" ") || !m_typed.isEmpty()) && jump(text)) {
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

bool ColumnMenu::jump(const QString &text)
{
    if (!m_since.isValid() || m_since.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_since.restart();
    const QString before = m_typed;
    m_typed += text;

    const QList<QAction *> all = actions();
    // This is -1 with no active item; find() then starts at the first.
    const qsizetype current = all.indexOf(activeAction());
    const auto find = [&](const QString &prefix, qsizetype from) -> QAction * {
        for (qsizetype step = 0; step < all.size(); ++step) {
            QAction *action = all.at((std::max<qsizetype>(from, 0) + step) % all.size());
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                continue;
            if (plain(action).startsWith(prefix, Qt::CaseInsensitive))
                return action;
        }
        return nullptr;
    };
    // A longer prefix may still be the item on show; one letter more of the same goes on.
    QAction *found = find(m_typed, current);
    // With "Age" active after one "a", a second makes "aa"; if no item begins so, the search for
    // "a" goes on after "Age", to "Amount". An item that does begin with "aa" is taken first.
    const bool repeated = m_typed.size() > 1 && m_typed.count(m_typed.at(0)) == m_typed.size();
    if (!found || (repeated && found == activeAction())) {
        if (repeated)
            found = find(m_typed.left(1), current + 1);
    } else if (m_typed.size() == 1 && found == activeAction()) {
        found = find(m_typed, current + 1);
    }
    if (!found) {
        // A letter that leads nowhere is taken back, so the prefix stays one that matched.
        m_typed = before;
        return false;
    }
    setActiveAction(found);
    return true;
}
