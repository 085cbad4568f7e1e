#include "Views/ToolHeading.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Views/ElidedLabel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int tileSide = 34;
constexpr qreal tileRadius = 9;

// The glyph at the line height of a 15-point semibold font, white on the accent's gradient.
class Tile final : public QWidget {
public:
    Tile(const Glyph &glyph, QWidget *parent)
        : QWidget(parent)
        , m_glyph(glyph)
    {
        setFixedSize(tileSide, tileSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = Brand::tint().resolve(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, accent.lighter(118));
        gradient.setColorAt(1, accent);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), tileRadius, tileRadius);
        painter.fillPath(shape, gradient);
        const qreal side = QFontMetricsF(AppFont::interface(15, QFont::DemiBold)).height();
        m_glyph.draw(QRectF(QPointF(width() - side, height() - side) / 2, QSizeF(side, side)),
                     Qt::white, &painter);
    }

private:
    Glyph m_glyph;
};

} // namespace

ToolHeading::ToolHeading(const Glyph &glyph, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
{
    setObjectName(QStringLiteral("toolHeading"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new Tile(glyph, this), 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("toolTitle"));
    m_title->setFont(AppFont::interface(13, QFont::Bold));
    m_title->setTextFormat(Qt::PlainText);
    lines->addWidget(m_title);
    m_subject = new ElidedLabel(QString(), this);
    m_subject->setObjectName(QStringLiteral("toolSubject"));
    m_subject->setFont(AppFont::interface(12, QFont::Normal));
    m_subject->setColor(SystemColor::secondaryLabel());
    m_subject->setElideMode(Qt::ElideMiddle);
    m_subject->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lines->addWidget(m_subject);
    row->addLayout(lines, 1);
}

QString ToolHeading::title() const
{
    return m_title->text();
}

QString ToolHeading::subject() const
{
    return m_subject->text();
}

void ToolHeading::setSubject(const QString &subject)
{
    m_subject->setText(subject);
}
