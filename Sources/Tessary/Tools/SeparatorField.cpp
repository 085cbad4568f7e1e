/*
 * Keeps one separator string in step with a menu and a text field. Choosing in the menu and typing
 * in the field both store the mark, redraw and then emit the change; a mark set from code only
 * redraws. The typing flag is raised for a mark outside the known list or by choosing "Other", and
 * is lowered only by choosing a known entry. While it is up, the menu stays on "Other" whatever
 * the mark is.
 */
#include "Tools/SeparatorField.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

bool isKnown(const QString &mark)
{
    // Compares the whole string, so "," and ", " are separate entries, and an empty mark is not
    // known.
    for (const SeparatorField::Known &entry : SeparatorField::known())
        if (entry.mark == mark)
            return true;
    return false;
}

} // namespace

const QList<SeparatorField::Known> &SeparatorField::known()
{
    // Built on first use and kept, so the names stay in the language in force at that time.
    static const QList<Known> list{
        //: Separator: the space character
        {tr("Space"), QStringLiteral(" ")},
        //: Separator
        {tr("Comma"), QStringLiteral(",")},
        //: Separator
        {tr("Comma and space"), QStringLiteral(", ")},
        //: Separator
        {tr("Semicolon"), QStringLiteral(";")},
        //: Separator
        {tr("Hyphen"), QStringLiteral("-")},
        //: Separator
        {tr("Slash"), QStringLiteral("/")},
        //: Separator: the | character
        {tr("Bar"), QStringLiteral("|")},
        //: Separator: the @ character
        {tr("At sign"), QStringLiteral("@")},
        //: Separator
        {tr("Line break"), QStringLiteral("\n")},
    };
    return list;
}

SeparatorField::SeparatorField(const QString &mark, QWidget *parent)
    : QWidget(parent)
    , m_mark(mark)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("separatorChoice"));
    m_choice->setAccessibleName(tr("Separator"));
    m_choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const Known &entry : known())
        m_choice->addItem(entry.name, entry.mark);
    m_choice->insertSeparator(m_choice->count());
    //: Separator: one typed in
    m_choice->addItem(tr("Other"), other.toString());
    // activated comes only from the person's choice, not from setCurrentIndex, so setMark causes
    // no markChanged.
    connect(m_choice, &QComboBox::activated, this, &SeparatorField::choose);
    row->addWidget(m_choice);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("separatorText"));
    m_field->setPlaceholderText(tr("Text"));
    m_field->setFixedWidth(90);
    m_field->setVisible(false);
    // textEdited is likewise silent for setText, so filling the field from code doesn't loop back
    // here.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_mark = text;
        showMark();
        Q_EMIT markChanged(m_mark);
    });
    row->addWidget(m_field);
    row->addStretch(1);
    showMark();
}

QString SeparatorField::selection() const
{
    if (m_typing || !isKnown(m_mark))
        return other.toString();
    return m_mark;
}

void SeparatorField::setMark(const QString &mark)
{
    // Setting "," while the field is open keeps it open and puts "," in it.
    m_mark = mark;
    showMark();
}

void SeparatorField::choose(int index)
{
    const QString value = m_choice->itemData(index).toString();
    m_typing = value == other;
    // "Other" starts from an empty mark, and listeners are told so before anything is typed.
    m_mark = m_typing ? QString() : value;
    showMark();
    // Comes after showMark(), which makes the field visible.
    if (m_typing)
        m_field->setFocus();
    Q_EMIT markChanged(m_mark);
}

void SeparatorField::showMark()
{
    // The field, once it shows, keeps the menu on "Other" until a known entry is chosen.
    if (m_typing || !isKnown(m_mark))
        m_typing = true;
    m_field->setVisible(m_typing);
    // setText moves the cursor to the end, which would disturb typing in the middle of the text,
    // so an equal text is left alone.
    if (m_field->text() != m_mark)
        m_field->setText(m_mark);
    const QSignalBlocker quiet(m_choice);
    // Each item carries its mark as data, so the row is found by value, and the divider needs no
    // index arithmetic.
    m_choice->setCurrentIndex(m_choice->findData(selection()));
}
