#include "Window/ColumnLine.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

ColumnLine::ColumnLine(const ColumnInfo &column, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("columnLine"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(32);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(9);
    m_tile = new QLabel(this);
    m_tile->setFixedSize(22, 22);
    m_tile->setAlignment(Qt::AlignCenter);
    m_name = new QLabel(this);
    m_labels = new QLabel(this);
    m_hidden = new QLabel(QStringLiteral("⊘"), this);
    m_hidden->setToolTip(tr("Hidden in the table"));
    m_type = new QLabel(this);
    QFont mono = m_type->font();
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    m_type->setFont(mono);
    m_type->setForegroundRole(QPalette::PlaceholderText);
    m_labels->setForegroundRole(QPalette::PlaceholderText);
    m_chevron = new QLabel(this);
    row->addWidget(m_tile);
    row->addWidget(m_name);
    row->addStretch(1);
    row->addWidget(m_labels);
    row->addWidget(m_hidden);
    row->addWidget(m_type);
    row->addWidget(m_chevron);
    set(column, std::nullopt, false, false);
}

QColor ColumnLine::hue(const ColumnInfo &column)
{
    const QString symbol = column.symbol();
    if (symbol == QLatin1String("number"))
        return QColor(0, 122, 255);
    if (symbol == QLatin1String("calendar") || symbol == QLatin1String("clock"))
        return QColor(255, 149, 0);
    if (symbol == QLatin1String("checkmark.circle"))
        return QColor(52, 199, 89);
    if (symbol == QLatin1String("curlybraces"))
        return QColor(175, 82, 222);
    return QColor(128, 128, 128);
}

void ColumnLine::set(const ColumnInfo &column, std::optional<qint64> labels, bool hidden, bool open)
{
    const QColor colour = hue(column);
    QColor ground = colour;
    ground.setAlphaF(0.13);
    m_tile->setText(column.symbol().left(1).toUpper());
    m_tile->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px")
                              .arg(colour.name(), ground.name(QColor::HexArgb)));
    m_name->setText(column.name);
    m_labels->setVisible(labels.has_value());
    //: Inspector: how many distinct values a label column repeats
    m_labels->setText(labels ? tr("%1 values").arg(*labels) : QString());
    m_hidden->setVisible(hidden);
    m_type->setText(column.type.toLower());
    m_chevron->setText(open ? QStringLiteral("⌄") : QStringLiteral("›"));
    setToolTip(open ? tr("Close what %1 holds").arg(column.name)
                    : tr("See what %1 holds: how full, its range, its spread and its most common "
                         "values")
                          .arg(column.name));
    setAccessibleName(column.name + QStringLiteral(", ") + column.type.toLower());
    m_name->setEnabled(!hidden);
}

void ColumnLine::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        Q_EMIT shown();
    QWidget::mouseReleaseEvent(event);
}

void ColumnLine::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT menuAsked(event->globalPos());
}

void ColumnLine::enterEvent(QEnterEvent *event)
{
    setStyleSheet(QStringLiteral("#columnLine { background: rgba(128, 128, 128, 15); "
                                 "border-radius: 7px }"));
    QWidget::enterEvent(event);
}

void ColumnLine::leaveEvent(QEvent *event)
{
    setStyleSheet(QString());
    QWidget::leaveEvent(event);
}
