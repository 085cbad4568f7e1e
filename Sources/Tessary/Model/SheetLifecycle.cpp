/*
 * Counts up a version number and signals the change to its followers.
 */
#include "Model/Sheet.h"

void Sheet::redrawLabels()
{
    ++m_labelsVersion;
    Q_EMIT labelsVersionChanged();
}
