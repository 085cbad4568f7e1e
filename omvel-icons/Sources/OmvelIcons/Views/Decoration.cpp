/*
 * Sorts widgets into accessibility nodes through one factory: a label becomes static text named by
 * its title, while icons, marks and overlays become invisible nodes with no role, text or
 * children. The widgets' constructors call install, so the factory is registered before one of
 * them can be queried.
 */
#include "Decoration.h"

#include "Icon.h"
#include "Label.h"
#include "Mark.h"
#include "MarkOverlay.h"

#include <QAccessibleWidget>

#include <mutex>

namespace {

class Hidden final : public QAccessibleWidget {
public:
    explicit Hidden(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::NoRole)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return QString(); }
};

class Titled final : public QAccessibleWidget {
public:
    explicit Titled(Label *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    // The label's mark and inner text widget stay out of the tree, so the title is not met a
    // second time as a child.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        // Only the name is answered; a description or value request gets an empty string.
        if (kind == QAccessible::Name)
            return static_cast<Label *>(widget())->title();
        return QString();
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<Label *>(object))
        return new Titled(label);
    if (qobject_cast<Icon *>(object) || qobject_cast<Mark *>(object) ||
        qobject_cast<MarkOverlay *>(object))
        return new Hidden(static_cast<QWidget *>(object));
    // Null leaves other objects to Qt's remaining factories.
    return nullptr;
}

} // namespace

void Decoration::install()
{
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(factory); });
}
