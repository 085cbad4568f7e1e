#include "Grid/GridDialogs.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

class Boxes final : public GridDialogs {
public:
    void ask(const Question &question, QWidget *window, std::function<void(Answer)> then) override
    {
        auto *box = new QMessageBox(window);
        box->setIcon(QMessageBox::Warning);
        box->setText(question.message);
        box->setInformativeText(question.informative);
        QPushButton *accept = box->addButton(question.accept, QMessageBox::DestructiveRole);
        box->addButton(question.cancel, QMessageBox::RejectRole);
        box->setDefaultButton(accept);
        QCheckBox *suppress = nullptr;
        if (!question.suppression.isEmpty()) {
            suppress = new QCheckBox(question.suppression, box);
            box->setCheckBox(suppress);
        }
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, box, [box, accept, suppress, then] {
            then(Answer{box->clickedButton() == accept, suppress && suppress->isChecked()});
        });
        if (window)
            box->open();
        else
            box->exec();
    }
};

GridDialogs *current = nullptr;

} // namespace

GridDialogs &GridDialogs::shared()
{
    static Boxes boxes;
    return current ? *current : boxes;
}

void GridDialogs::replace(GridDialogs *dialogs)
{
    current = dialogs;
}
