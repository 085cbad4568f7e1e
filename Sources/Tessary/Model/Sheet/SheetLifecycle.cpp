/*
 * Raises the labels version and signals it, so labels draw again.
 */
#include "Model/Sheet/Sheet.h"

void Sheet::redrawLabels()
{
    ++m_labelsVersion;
    Q_EMIT labelsVersionChanged();
}
