/*
 * Lays out the look step: theme tiles as the main part, and below them a row with a light or dark
 * segment. The look holds the chosen appearance, and the segment only mirrors it. A pick goes to
 * the look, and the look's change signal sets the segment again, so both ways of choosing meet
 * there.
 */
#include "Onboarding/LookStep.h"

#include "Look/FigureFont.h"
#include "Look/Look.h"
#include "Onboarding/StepFrame.h"
#include "Views/Segmented.h"
#include "Views/ThemePicker.h"

#include <QHBoxLayout>

LookStep::LookStep(std::function<void()> back, std::function<void()> next, Look &look,
                   QWidget *parent)
    : QWidget(parent)
    , m_look(look)
{
    m_themes = new ThemePicker(look, 1.65);

    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(stepText(tr("Light or dark"), AppFont::interface(AppFont::TextStyle::body),
                             SystemColor::secondaryLabel(), row));
    line->addStretch(1);
    QStringList titles;
    for (Appearance appearance : Appearances::all())
        titles.append(Appearances::title(appearance));
    m_appearance = new Segmented(tr("Light or dark"), titles, row);
    // A segment's index is its place in Appearances::all(), the list the titles were built from,
    // so the order must be the same here and in both handlers below.
    m_appearance->setCurrent(int(Appearances::all().indexOf(look.appearance())));
    connect(m_appearance, &Segmented::picked, this,
            [this](int index) { m_look.setAppearance(Appearances::all().value(index)); });
    // A theme tile sets the appearance too; the segment follows.
    connect(&look, &Look::appearanceChanged, m_appearance, [this] {
        // The segment is the context object of this connection, so the connection ends when the
        // segment is destroyed.
        m_appearance->setCurrent(int(Appearances::all().indexOf(m_look.appearance())));
    });
    line->addWidget(m_appearance);

    //: Welcome window heading
    m_frame = new StepFrame(OnboardingView::Step::look, tr("Pick a look"),
                            tr("A theme sets the colors and the font of your tables. Change it any "
                               "time in Settings."),
                            std::move(back),
                            //: Welcome window button
                            StepNext{tr("Continue"), std::move(next)}, m_themes, row, this);
    auto *fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_frame);
}
