#include "Grid/GridDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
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
        QLineEdit *field = nullptr;
        if (question.text) {
            field = new QLineEdit(*question.text, box);
            field->setFixedSize(240, 24);
            // The message box lays its informative text out in a grid; the field goes below.
            if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
                grid->addWidget(field, grid->rowCount(), 1);
            field->setFocus();
        }
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, box, [box, accept, suppress, field, then] {
            then(Answer{box->clickedButton() == accept, suppress && suppress->isChecked(),
                        field ? field->text() : QString()});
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
