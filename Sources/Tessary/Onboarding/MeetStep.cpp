/*
 * Builds the opening page as one centred column: icon, heading, a line on the file kinds, a sample
 * table and the footer. Everything is set up once in the constructor. The page keeps no state
 * beyond pointers to the table and footer, and the only way on is the next callback given to the
 * footer.
 */
#include "Onboarding/MeetStep.h"

#include "Look/FigureFont.h"
#include "Onboarding/StepFrame.h"
#include "Views/AppIcon.h"
#include "Views/TablePreview.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

MeetStep::MeetStep(std::function<void()> next, Look &look, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the one after the table share the spare height equally, which keeps the
    // content centred above the footer.
    column->addStretch(1);

    auto *icon = new QLabel(this);
    icon->setFixedSize(112, 112);
    icon->setPixmap(AppIcon::pixmap(112, devicePixelRatioF()));
    auto *shadow = new QGraphicsDropShadowEffect(icon);
    // The alpha is a fifth of full opacity: 0.2 * 255 gives 51.
    shadow->setColor(QColor(0, 0, 0, qRound(0.2 * 255)));
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 5);
    icon->setGraphicsEffect(shadow);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    QFont heading = SystemFont::proportional(32, QFont::Bold);
    heading.setStretch(QFont::Expanded);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    column->addWidget(
        new FittedLabel(tr("Welcome to Tessary"), heading, 0.7, SystemColor::label(), this));
    column->addSpacing(8);
    column->addWidget(new FittedLabel(
        tr("CSV, JSON, Parquet and Excel files of any size, open in a second."),
        AppFont::interface(16, QFont::Normal), 0.75, SystemColor::secondaryLabel(), this));
    column->addSpacing(34);

    m_preview =
        new TablePreview(look, TablePreview::sampleNames(), TablePreview::sampleRows(), 2, this);
    m_preview->setFixedWidth(520);
    column->addWidget(m_preview, 0, Qt::AlignHCenter);
    column->addStretch(1);

    //: Welcome window button
    m_footer = new StepFooter(OnboardingView::Step::meet, {}, StepNext{tr("Continue"), next}, this);
    // Added after the second stretch, so the footer sits at the bottom edge.
    column->addWidget(m_footer);
}
