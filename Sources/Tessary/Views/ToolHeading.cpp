/*
 * Builds the head of a dialog as one row: a painted tile on the left, a bold title with a quieter
 * subtitle under it on the right. The constructor makes all the parts and hands them to Qt's
 * parent ownership. The subtitle starts empty and is filled by setSubtitle.
 */
#include "Views/ToolHeading.h"

#include "Look/Brand.h"
#include "Look/FigureFont.h"
#include "Views/ElidedLabel.h"
#include "Views/TileGround.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int tileSide = 34;

// The glyph in white on the tint, lighter at the top.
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
        TileGround::fill(&painter, QRectF(rect()), 9, Brand::tint().resolve(palette()));
        // The glyph stands one line of the interface font high.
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
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new Tile(glyph, this), 0, Qt::AlignVCenter);
    auto *words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(2);
    m_title = new QLabel(title, this);
    // Plain text keeps a title that holds markup, such as <b>, from being read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    // The headline style: 13 bold.
    m_title->setFont(AppFont::interface(13, QFont::Bold));
    m_subtitle = new ElidedLabel(QString(), this);
    m_subtitle->setFont(AppFont::interface(AppFont::TextStyle::callout));
    m_subtitle->setColor(SystemColor::secondaryLabel());
    words->addWidget(m_title);
    words->addWidget(m_subtitle);
    // The stretch gives the words all the width that the tile and the gap leave.
    row->addLayout(words, 1);
    setAccessibleName(title);
}

void ToolHeading::setSubtitle(const QString &text)
{
    m_subtitle->setText(text);
}
